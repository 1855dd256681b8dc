/*
 * Lists and renames a folder with bare system calls, and runs perl's rename on an equal folder,
 * giving the milliseconds each took. The ranks are made first and passed in through the Context;
 * BareListing turns every name into a sortable key with them. Each floor step prepares its names
 * before the clock starts and checks the resulting order after it stops, so neither is timed. A
 * system call that fails, or an order that differs from the expected one, ends the step with an
 * exception.
 */
#include "floors.h"

#include "filesystem.h"

#include <QByteArray>
#include <QCollator>
#include <QProcess>
#include <QStandardPaths>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <optional>

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

namespace bench {

Ranks naturalRanks()
{
    QCollator collator(platform::collationLocale());
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Only '0' stands for the digits while sorting; the other nine get its rank at the end.
    std::vector<char> chars{'0'};
    for (char c = ' '; c < 0x7f; ++c) {
        if (c < '0' || c > '9')
            chars.push_back(c);
    }
    const auto text = [](char c) { return QString(QLatin1Char(c)); };
    std::stable_sort(chars.begin(), chars.end(),
                     [&](char a, char b) { return collator.compare(text(a), text(b)) < 0; });
    Ranks ranks;
    std::uint8_t rank = 0;
    for (size_t i = 0; i < chars.size(); ++i) {
        // The rank rises only where the collator tells neighbours apart, so 'a' and 'A' share one.
        // The first character gets 1, which leaves 0 to mean "not ranked".
        if (i == 0 || collator.compare(text(chars[i - 1]), text(chars[i])) != 0)
            ++rank;
        ranks.of[std::uint8_t(chars[i])] = rank;
    }
    ranks.digit = ranks.of['0'];
    for (char d = '1'; d <= '9'; ++d)
        ranks.of[std::uint8_t(d)] = ranks.digit;
    return ranks;
}

// IMG_000012.JPG becomes the ranks of I, M, G and _, the digit rank, 2, 1, 2, then the ranks of
// the dot, J, P and G: 12 bytes, followed by four zeros.
BareListing::Key BareListing::keyOf(const char *name, std::uint32_t at, const Ranks &ranks)
{
    std::array<std::uint8_t, 16> key{};
    size_t k = 0;
    const auto put = [&](std::uint8_t value) {
        if (k < key.size())
            key[k++] = value;
    };
    for (const char *c = name; *c && k < key.size();) {
        const std::uint8_t rank = ranks.of[std::uint8_t(*c)];
        if (rank == 0)
            fail(std::string("the bare listing orders printable ASCII names only, not ") + name);
        if (rank != ranks.digit) {
            put(rank);
            ++c;
            continue;
        }
        // Stops at the last digit, so "000" is still a number of one digit, 0.
        while (c[0] == '0' && c[1] >= '0' && c[1] <= '9')
            ++c;
        const char *start = c;
        while (*c >= '0' && *c <= '9')
            ++c;
        put(ranks.digit);
        // The length goes before the digits so that numbers compare by value: 9 gives 1, 9 and 10
        // gives 2, 1, 0, which sorts after it.
        put(std::uint8_t(c - start));
        for (const char *d = start; d < c; ++d)
            put(std::uint8_t(*d - '0'));
    }
    Key result;
    // The first byte ends up most significant, so comparing high and then low as integers compares
    // the 16 bytes in order.
    for (size_t b = 0; b < 8; ++b) {
        result.high = result.high << 8 | key[b];
        result.low = result.low << 8 | key[8 + b];
    }
    result.at = at;
    return result;
}

BareListing::BareListing(const std::string &path, const Ranks &ranks)
{
    const int dir = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0)
        fail("cannot open " + path + ": " + std::strerror(errno));
    size_t capacity = 1 << 20, used = 0;
    m_buffer = static_cast<char *>(std::malloc(capacity));
    for (;;) {
        // Each call gets at least 64 KiB of room; the buffer starts at 1 MiB and doubles when less
        // is left. A return of 0 marks the end of the folder.
        if (capacity - used < 65536)
            m_buffer = static_cast<char *>(std::realloc(m_buffer, capacity *= 2));
        if (!m_buffer)
            fail("no memory for the listing of " + path);
        const ssize_t got = getdents64(dir, m_buffer + used, capacity - used);
        if (got < 0)
            fail("cannot list " + path + ": " + std::strerror(errno));
        if (got == 0)
            break;
        used += size_t(got);
    }
    close(dir);

    m_files.reserve(used / 24); // no entry is shorter
    for (size_t at = 0; at < used;) {
        const auto *entry = reinterpret_cast<const dirent64 *>(m_buffer + at);
        const size_t name = at + offsetof(dirent64, d_name);
        // The same choice as forEachFile makes, so the floor and the inode comparison see the same
        // files.
        if (entry->d_name[0] != '.' && (entry->d_type == DT_REG || entry->d_type == DT_UNKNOWN))
            m_files.push_back(keyOf(entry->d_name, std::uint32_t(name), ranks));
        at += entry->d_reclen;
    }
    std::sort(m_files.begin(), m_files.end(), [&](const Key &a, const Key &b) {
        if (a.high != b.high)
            return a.high < b.high;
        if (a.low != b.low)
            return a.low < b.low;
        // Reached by names that differ only in case, in leading zeros or beyond the 16 key bytes.
        return std::strcmp(m_buffer + a.at, m_buffer + b.at) < 0;
    });
}

void checkOrder(const BareListing &listing, long n, const std::function<std::string(long)> &nameOf)
{
    // The count is compared first, which keeps the loop's indices inside the listing. Listing
    // positions start at 0, the numbers given to nameOf at 1.
    if (long(listing.size()) != n)
        fail("the bare listing found " + std::to_string(listing.size()) + " files, not " + std::to_string(n));
    for (long i = 0; i < n; ++i) {
        if (listing.name(size_t(i)) != nameOf(i + 1))
            fail("the bare listing puts " + std::string(listing.name(size_t(i))) + " in place of " + nameOf(i + 1));
    }
}

// The floors, in a process of their own as the window's steps are: the open is the first read
// of the floor's folder, the re-read the second, as they are for the window.
double floorOpen(Context &c)
{
    std::optional<BareListing> listing;
    // The optional lets the listing be built inside the timed work and outlive it, so the check
    // and the freeing of the buffer stay out of the figure.
    const double ms = timed([&] { listing.emplace(c.folder, *c.ranks); });
    checkOrder(*listing, c.n, [&](long i) { return sourceName(i, c.n); });
    return ms;
}

double floorList(Context &c)
{
    return floorOpen(c);
}

// renameat2 over the same old and new names, the folder's sync (the window syncs it at the end
// of a run), then one listing of the result.
double floorRun(Context &c)
{
    std::vector<std::string> oldNames, newNames;
    for (long i = 1; i <= c.n; ++i) {
        oldNames.push_back(sourceName(i, c.n));
        newNames.push_back(targetName(i));
    }
    std::optional<BareListing> listing;
    const double ms = timed([&] {
        const int dir = open(c.folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dir < 0)
            fail("cannot open " + c.folder + ": " + std::strerror(errno));
        // The names are relative to the open folder, so its path is not resolved again for each
        // file. RENAME_NOREPLACE makes an existing target an error instead of overwriting it.
        for (size_t i = 0; i < oldNames.size(); ++i) {
            if (renameat2(dir, oldNames[i].c_str(), dir, newNames[i].c_str(), RENAME_NOREPLACE) != 0)
                fail("bare rename of " + oldNames[i] + ": " + std::strerror(errno));
        }
        if (fsync(dir) != 0)
            fail("cannot sync " + c.folder + ": " + std::strerror(errno));
        close(dir);
        listing.emplace(c.folder, *c.ranks);
    });
    checkOrder(*listing, c.n, targetName);
    return ms;
}

QString perlRename()
{
    QString path = QStandardPaths::findExecutable(QStringLiteral("file-rename"));
    if (path.isEmpty()) {
        // Some systems install it as "rename" only; util-linux's rename is another program.
        const QString rename = QStandardPaths::findExecutable(QStringLiteral("rename"));
        QProcess probe;
        probe.start(rename, {QStringLiteral("--version")});
        if (!rename.isEmpty() && probe.waitForFinished() && probe.readAll().contains("File::Rename"))
            path = rename;
    }
    // Empty when neither name leads to perl's rename; measure() then leaves this tool out.
    return path;
}

double perlRun(Context &c)
{
    QByteArray list;
    for (long i = 1; i <= c.n; ++i)
        list += QByteArray::fromStdString(sourceName(i, c.n)) + '\n';
    QProcess process;
    process.setWorkingDirectory(QString::fromStdString(c.folder));
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const double ms = timed([&] {
        // The greedy .* runs to the last dot, so $1 is the final extension. The twelfth name read,
        // IMG_000012.JPG, becomes UNTITLED0012.JPG, the same name floorRun gives it.
        process.start(c.perl, {QStringLiteral("s/.*(\\.[^.]*)\\z/sprintf(\"UNTITLED%04d%s\", ++$::n, $1)/e")});
        process.write(list);
        // Closing the channel tells rename that the list has ended; the wait below has no time
        // limit and would otherwise not return.
        process.closeWriteChannel();
        process.waitForFinished(-1);
    });
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        fail("perl's rename failed");
    return ms;
}

} // namespace bench
