// Times what a user of the main window waits for on a folder of N files, against the bare system
// calls that do the same work (the floors) and against perl's rename doing the same renames.
//
//   tallyo-bench [--root DIR] [--fs NAME] N...   five repetitions per N (TALLYO_BENCH_REPETITIONS=K
//                                               for K), a table, then one JSON line for the whole run
//   tallyo-bench [--root DIR] --check N          renames N files through the window and compares
//                                               the result with the bare renames by inode; prints
//                                               no timings, exits non-zero on any difference
//   tallyo-bench --tool TOOL DIR N               the steps of one tool (window, fixed, floor) in one
//                                               repetition on DIR/TOOL (the harness starts it): a
//                                               JSON object on stdout
//
// Each repetition makes fresh folders, one per tool (the window, its fixed cost, the floors, perl),
// then lets the tools work in turn, the order rotated from one repetition to the next. The window
// and the floors work in processes of their own, each started for its steps: the window's peak
// memory is that of one use (open, SELECT, run, re-read), and every listing floor is timed in the
// same state as the window's listing it bounds.
#include "dirlist.h"
#include "extension.h"
#include "filelist.h"
#include "filesystem.h"
#include "selectform.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCollator>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QListView>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>

#include <algorithm>
#include <array>
#include <chrono>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <linux/magic.h>
#include <stdio.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/sysmacros.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

[[noreturn]] void fail(const std::string &what)
{
    throw std::runtime_error(what);
}

void progress(const std::string &what)
{
    std::fprintf(stderr, "  %s\n", what.c_str());
}

// Names whose digits all have the same width, in natural order as i grows.
std::string sourceName(long i, long n)
{
    const std::string digits = std::to_string(i);
    const size_t width = std::max<size_t>(6, std::to_string(n).size());
    return "IMG_" + std::string(width - digits.size(), '0') + digits + ".JPG";
}

// What the window makes of the i-th file (from 1) with its creation values: prefix UNTITLED,
// start 0001, increment 0001, "*" keeping the extension. Also in natural order as i grows.
std::string targetName(long i)
{
    char text[64];
    std::snprintf(text, sizeof text, "UNTITLED%04ld.JPG", i);
    return text;
}

// ---------------------------------------------------------------------------------------------
// Folders and listings

// A folder of N empty files, removed with the files in it when it goes (and when making it fails
// half-way, as on a full volume).
class BenchFolder
{
public:
    BenchFolder(const std::string &path, long n) : m_path(path)
    {
        if (mkdir(m_path.c_str(), 0700) != 0)
            fail("cannot make " + m_path + ": " + std::strerror(errno));
        for (long i = 1; i <= n; ++i) {
            const std::string file = m_path + "/" + sourceName(i, n);
            const int fd = open(file.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0600);
            if (fd < 0) {
                const std::string error = std::strerror(errno);
                removeFiles();
                fail("cannot make " + file + ": " + error);
            }
            close(fd);
        }
    }
    ~BenchFolder() { removeFiles(); }
    BenchFolder(const BenchFolder &) = delete;
    BenchFolder &operator=(const BenchFolder &) = delete;

    const std::string &path() const { return m_path; }

private:
    void removeFiles()
    {
        if (DIR *dir = opendir(m_path.c_str())) {
            while (const dirent *entry = readdir(dir)) {
                if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
                    unlinkat(dirfd(dir), entry->d_name, 0);
            }
            closedir(dir);
        }
        rmdir(m_path.c_str());
    }

    std::string m_path;
};

// Calls f for every file of a folder that the file list shows: hidden names and anything but
// files are left out (a name whose type the folder does not say is kept, as a link to a file is).
template <typename F> void forEachFile(const std::string &path, F f)
{
    DIR *dir = opendir(path.c_str());
    if (!dir)
        fail("cannot list " + path + ": " + std::strerror(errno));
    while (const dirent *entry = readdir(dir)) {
        if (entry->d_name[0] != '.' && (entry->d_type == DT_REG || entry->d_type == DT_UNKNOWN))
            f(*entry);
    }
    closedir(dir);
}

// The floor of a listing: one getdents64 pass of the folder into one buffer, then its files
// sorted by keys made once for each name, in the program's natural order. Nothing is allocated
// for each name: the names stay where getdents64 put them.
class BareListing
{
public:
    // The natural order's rank of every printable ASCII character, read from the collator the
    // program uses (its locale, case ignored), all digits sharing one; 0 for any other byte.
    // Made before anything is timed, as the program makes its own at start.
    struct Ranks
    {
        std::array<std::uint8_t, 256> of{};
        std::uint8_t digit = 0;
    };
    static Ranks naturalRanks();

    BareListing(const std::string &path, const Ranks &ranks);
    ~BareListing() { std::free(m_buffer); }
    BareListing(const BareListing &) = delete;
    BareListing &operator=(const BareListing &) = delete;

    size_t size() const { return m_files.size(); }
    std::string_view name(size_t k) const { return m_buffer + m_files[k].at; }

private:
    // A name's first 16 bytes of ranks, a run of digits as the digit rank, its number of digits
    // without leading zeros and the digits, zeros after the end; names whose keys are equal
    // are ordered by their bytes. The result is checked against the order the names were made in.
    struct Key
    {
        std::uint64_t high = 0, low = 0;
        std::uint32_t at = 0; // where the name starts in the buffer
    };
    static Key keyOf(const char *name, std::uint32_t at, const Ranks &ranks);

    char *m_buffer = nullptr;
    std::vector<Key> m_files;
};

BareListing::Ranks BareListing::naturalRanks()
{
    QCollator collator(platform::collationLocale());
    collator.setCaseSensitivity(Qt::CaseInsensitive);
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
        if (i == 0 || collator.compare(text(chars[i - 1]), text(chars[i])) != 0)
            ++rank;
        ranks.of[std::uint8_t(chars[i])] = rank;
    }
    ranks.digit = ranks.of['0'];
    for (char d = '1'; d <= '9'; ++d)
        ranks.of[std::uint8_t(d)] = ranks.digit;
    return ranks;
}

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
        while (c[0] == '0' && c[1] >= '0' && c[1] <= '9')
            ++c;
        const char *start = c;
        while (*c >= '0' && *c <= '9')
            ++c;
        put(ranks.digit);
        put(std::uint8_t(c - start));
        for (const char *d = start; d < c; ++d)
            put(std::uint8_t(*d - '0'));
    }
    Key result;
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
        if (entry->d_name[0] != '.' && (entry->d_type == DT_REG || entry->d_type == DT_UNKNOWN))
            m_files.push_back(keyOf(entry->d_name, std::uint32_t(name), ranks));
        at += entry->d_reclen;
    }
    std::sort(m_files.begin(), m_files.end(), [&](const Key &a, const Key &b) {
        if (a.high != b.high)
            return a.high < b.high;
        if (a.low != b.low)
            return a.low < b.low;
        return std::strcmp(m_buffer + a.at, m_buffer + b.at) < 0;
    });
}

void checkOrder(const BareListing &listing, long n, const std::function<std::string(long)> &nameOf)
{
    if (long(listing.size()) != n)
        fail("the bare listing found " + std::to_string(listing.size()) + " files, not " + std::to_string(n));
    for (long i = 0; i < n; ++i) {
        if (listing.name(size_t(i)) != nameOf(i + 1))
            fail("the bare listing puts " + std::string(listing.name(size_t(i))) + " in place of " + nameOf(i + 1));
    }
}

struct Entry
{
    std::string name;
    ino_t inode;
};

std::vector<Entry> inodes(const std::string &path)
{
    std::vector<Entry> entries;
    forEachFile(path, [&](const dirent &entry) { entries.push_back({entry.d_name, entry.d_ino}); });
    return entries;
}

using Renames = std::vector<std::pair<std::string, std::string>>;

// Which old name became which new one, told by the inodes: (old, new) pairs sorted by old.
Renames renamesDone(const std::vector<Entry> &before, const std::vector<Entry> &after)
{
    std::unordered_map<ino_t, std::string> newNames;
    for (const Entry &entry : after)
        newNames.emplace(entry.inode, entry.name);
    Renames pairs;
    for (const Entry &entry : before) {
        const auto it = newNames.find(entry.inode);
        pairs.emplace_back(entry.name, it == newNames.end() ? std::string() : it->second);
    }
    std::sort(pairs.begin(), pairs.end());
    return pairs;
}

void compareWithFloor(const std::string &who, const std::vector<Entry> &before, const std::vector<Entry> &after,
                      const Renames &floorRenames)
{
    if (after.size() != before.size())
        fail(who + ": " + std::to_string(before.size()) + " files before, " + std::to_string(after.size()) + " after");
    const Renames renames = renamesDone(before, after);
    for (size_t i = 0; i < renames.size(); ++i) {
        if (renames[i] != floorRenames[i])
            fail(who + ": " + renames[i].first + " became \"" + renames[i].second + "\", expected " +
                 floorRenames[i].second);
    }
}

std::string fileSystemOf(const std::string &path)
{
    struct statfs info;
    if (statfs(path.c_str(), &info) != 0)
        return "unknown";
    switch (info.f_type) {
    case TMPFS_MAGIC:
        return "tmpfs";
    case EXT4_SUPER_MAGIC:
        return "ext4";
    case XFS_SUPER_MAGIC:
        return "xfs";
    case BTRFS_SUPER_MAGIC:
        return "btrfs";
    case OVERLAYFS_SUPER_MAGIC:
        return "overlay";
    default:
        return "other";
    }
}

// "ram" where the blocks of the file system holding path lie in memory: a tmpfs, a RAM block
// device, or an image loop-mounted from a file that lies in memory itself; "disk" otherwise.
std::string mediumOf(const std::string &path)
{
    struct statfs info;
    if (statfs(path.c_str(), &info) == 0 && (info.f_type == TMPFS_MAGIC || info.f_type == RAMFS_MAGIC))
        return "ram";
    struct stat st;
    if (stat(path.c_str(), &st) != 0)
        return "disk";
    const std::string device =
        "/sys/dev/block/" + std::to_string(major(st.st_dev)) + ":" + std::to_string(minor(st.st_dev));
    std::ifstream backing(device + "/loop/backing_file");
    std::string image;
    if (std::getline(backing, image) && !image.empty() && image != path)
        return mediumOf(image);
    char target[PATH_MAX] = {};
    if (readlink(device.c_str(), target, sizeof target - 1) > 0) {
        const std::string name = std::strrchr(target, '/') ? std::strrchr(target, '/') + 1 : target;
        if (name.rfind("ram", 0) == 0 || name.rfind("zram", 0) == 0)
            return "ram";
    }
    return "disk";
}

// perl's rename from the "rename" package, if it is installed.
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
    return path;
}

// ---------------------------------------------------------------------------------------------
// Driving the window

// Counts the events the application delivers, to tell when the window has nothing left to do.
class EventCounter : public QObject
{
public:
    long delivered = 0;

protected:
    bool eventFilter(QObject *, QEvent *) override
    {
        ++delivered;
        return false;
    }
};

// Returns when the window answers again: the event loop is passed over until a pass delivers
// nothing, so the lists' delayed layouts, the repaints they ask for and the closed dialog's
// deletion are all done.
void settle()
{
    static EventCounter *counter = [] {
        auto *c = new EventCounter;
        qApp->installEventFilter(c);
        return c;
    }();
    long before = 0;
    do {
        before = counter->delivered;
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    } while (counter->delivered != before);
}

int rows(QAbstractItemView *view)
{
    return view->model()->rowCount();
}

std::string row(QAbstractItemView *view, int r)
{
    return view->model()->index(r, 0).data().toString().toStdString();
}

int rowWithText(QAbstractItemView *view, const std::string &text)
{
    for (int r = 0; r < rows(view); ++r) {
        if (row(view, r) == text)
            return r;
    }
    fail("no row \"" + text + "\"");
}

// A press and a release, the way a user clicks: with Shift held, SELECT and UNSELECT take every file.
void click(QWidget *control, Qt::KeyboardModifiers modifiers = {})
{
    const QPoint at = control->rect().center();
    QTest::mousePress(control, Qt::LeftButton, modifiers, at);
    QTest::mouseRelease(control, Qt::LeftButton, modifiers, at);
}

void checkFileList(SelectForm &form, long n, long renamed, const char *when)
{
    const auto fileList = [&](long i) { return i <= renamed ? targetName(i) : sourceName(i, n); };
    if (rows(form.NameList) != n || row(form.NameList, 0) != fileList(1) ||
        row(form.NameList, int(n) - 1) != fileList(n))
        fail(std::string(when) + " the file list shows " + std::to_string(rows(form.NameList)) + " files, from " +
             (rows(form.NameList) ? row(form.NameList, 0) : "") + ", not " + std::to_string(n));
}

void checkRenameList(SelectForm &form, long n, const char *when)
{
    if (rows(form.RenFiles) != n || rows(form.List1) != n)
        fail(std::string(when) + " the rename list holds " + std::to_string(rows(form.RenFiles)) + " files, not " +
             std::to_string(n));
}

long peakResidentKb()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stol(line.substr(6));
    }
    return -1;
}

// ---------------------------------------------------------------------------------------------
// The steps

// The only timing there is: a sync first, so that no step pays for the writes of the one before.
// Caches are left alone: dropping them would slow everything else on the machine, and a tmpfs
// holds its files in them anyway.
double timed(const std::function<void()> &work)
{
    sync();
    const auto start = Clock::now();
    work();
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Fixed: the window's open and re-read of a folder of FixedFiles files, what it costs whatever
// the number of files (laying out and painting the lists and the texts about them).
enum class Tool { Window, Fixed, Floor, Perl };

constexpr long FixedFiles = 100; // more rows than the lists show

const char *toolName(Tool tool)
{
    switch (tool) {
    case Tool::Window:
        return "window";
    case Tool::Fixed:
        return "fixed";
    case Tool::Floor:
        return "floor";
    case Tool::Perl:
        break;
    }
    return "perl";
}

// What the steps of one tool in one repetition work on.
struct Context
{
    long n = 0;
    std::string folder;                        // the tool's fresh folder of n files
    SelectForm *form = nullptr;                // the window's
    const BareListing::Ranks *ranks = nullptr; // the floors'
    QString perl;                              // perl's rename
    double openPaintMs = 0;                    // the last open's, from the double-click handled on
};

// The window. It starts in the folder above its own, whose row the open double-clicks.
double windowOpen(Context &c)
{
    const int r = rowWithText(c.form->Dir1, c.folder.substr(c.folder.rfind('/') + 1));
    const QModelIndex index = c.form->Dir1->model()->index(r, 0);
    c.form->Dir1->scrollTo(index);
    const QPoint at = c.form->Dir1->visualRect(index).center();
    QWidget *viewport = c.form->Dir1->viewport();
    Clock::time_point handled;
    const double ms = timed([&] {
        QTest::mouseClick(viewport, Qt::LeftButton, {}, at);
        QTest::mouseDClick(viewport, Qt::LeftButton, {}, at);
        handled = Clock::now();
        settle();
    });
    c.openPaintMs = std::chrono::duration<double, std::milli>(Clock::now() - handled).count();
    if (c.form->Dir1->path().toStdString() != c.folder)
        fail("the double-click opened " + c.form->Dir1->path().toStdString());
    checkFileList(*c.form, c.n, 0, "after the open");
    return ms;
}

double windowOpenPaint(Context &c)
{
    return c.openPaintMs;
}

double windowList(Context &c)
{
    const double ms = timed([&] {
        c.form->ReadDirectory();
        settle();
    });
    checkFileList(*c.form, c.n, 0, "after the re-read");
    return ms;
}

double windowSelect(Context &c)
{
    const double ms = timed([&] {
        click(c.form->Accept, Qt::ShiftModifier);
        settle();
    });
    checkRenameList(*c.form, c.n, "after SELECT");
    return ms;
}

double windowUnselect(Context &c)
{
    const double ms = timed([&] {
        click(c.form->Desmarcar, Qt::ShiftModifier);
        settle();
    });
    checkRenameList(*c.form, 0, "after UNSELECT");
    return ms;
}

// From the dialog's RENAME until the window answers again: the renames, the folder's sync, the
// re-read and the lists laid out.
double windowRun(Context &c)
{
    click(c.form->Accept, Qt::ShiftModifier);
    settle();
    checkRenameList(*c.form, c.n, "after the second SELECT");
    click(c.form->Renomear);
    Extension *dialog = c.form->extensionDialog();
    if (!dialog || !QTest::qWaitForWindowExposed(dialog))
        fail("RENAME opened no extension dialog");
    if (dialog->ChangeString->text() != QStringLiteral("*"))
        fail("the extension dialog offers \"" + dialog->ChangeString->text().toStdString() + "\"");
    settle();
    const double ms = timed([&] {
        click(dialog->Command1);
        // The press returns once the renames have begun; the window answers again when their
        // handling has ended.
        while (c.form->runInHand())
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        settle();
    });
    checkFileList(*c.form, c.n, c.n, "after the run");
    checkRenameList(*c.form, 0, "after the run");
    return ms;
}

double windowPeak(Context &)
{
    return double(peakResidentKb()) / 1024.0;
}

// The floors, in a process of their own as the window's steps are: the open is the first read
// of the floor's folder, the re-read the second, as they are for the window.
double floorOpen(Context &c)
{
    std::optional<BareListing> listing;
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

// perl's rename over the same files, fed the names on standard input in list order; its counter
// numbers them in that order and each keeps its own extension, as the window does with "*".
double perlRun(Context &c)
{
    QByteArray list;
    for (long i = 1; i <= c.n; ++i)
        list += QByteArray::fromStdString(sourceName(i, c.n)) + '\n';
    QProcess process;
    process.setWorkingDirectory(QString::fromStdString(c.folder));
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const double ms = timed([&] {
        process.start(c.perl, {QStringLiteral("s/.*(\\.[^.]*)\\z/sprintf(\"UNTITLED%04d%s\", ++$::n, $1)/e")});
        process.write(list);
        process.closeWriteChannel();
        process.waitForFinished(-1);
    });
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        fail("perl's rename failed");
    return ms;
}

// Every figure of one repetition: each tool's steps run in this order, those of the window and
// the floors in a process of their own for each tool. The keys are those of the JSON line.
struct Step
{
    Tool tool;
    const char *key;
    const char *label;
    double (*measure)(Context &);
};

constexpr std::array Steps{
    Step{Tool::Window, "open_ms", "open (double-click in Dir1)", windowOpen},
    Step{Tool::Window, "list_ms", "re-read", windowList},
    Step{Tool::Window, "select_ms", "Shift+SELECT", windowSelect},
    Step{Tool::Window, "unselect_ms", "Shift+UNSELECT", windowUnselect},
    Step{Tool::Window, "run_ms", "run (the dialog's RENAME)", windowRun},
    Step{Tool::Window, "peak_rss_mb", "peak memory, MB", windowPeak},
    Step{Tool::Fixed, "open_fixed_ms", "open of 100 files (fixed cost)", windowOpen},
    Step{Tool::Fixed, "open_fixed_paint_ms", "  of which layout and painting", windowOpenPaint},
    Step{Tool::Fixed, "list_fixed_ms", "re-read of 100 files (fixed cost)", windowList},
    Step{Tool::Floor, "open_floor_ms", "open floor (getdents64 + sort)", floorOpen},
    Step{Tool::Floor, "list_floor_ms", "re-read floor", floorList},
    Step{Tool::Floor, "run_floor_ms", "run floor (renameat2 + fsync + list)", floorRun},
    Step{Tool::Perl, "perl_rename_ms", "perl's rename", perlRun},
};

// The figures shown as one against another, per repetition: (over - less) / under. Against a
// floor, a ratio whose spread holds 1.0 is told as "at the floor".
struct Ratio
{
    const char *key, *label, *over, *less, *under;
    bool floor;
};

constexpr std::array Ratios{
    Ratio{"open", "open / floor", "open_ms", nullptr, "open_floor_ms", true},
    Ratio{"open_per_file", "open less fixed cost / floor", "open_ms", "open_fixed_ms", "open_floor_ms", true},
    Ratio{"list", "re-read / floor", "list_ms", nullptr, "list_floor_ms", true},
    Ratio{"list_per_file", "re-read less fixed cost / floor", "list_ms", "list_fixed_ms", "list_floor_ms", true},
    Ratio{"run", "run / floor", "run_ms", nullptr, "run_floor_ms", true},
    Ratio{"perl", "perl / run", "perl_rename_ms", nullptr, "run_ms", false},
};

constexpr int Repetitions = 5;

// Five unless TALLYO_BENCH_REPETITIONS asks for another number: a first look at a large N on a
// slow disk, where one repetition takes many minutes.
int repetitionsWanted()
{
    bool ok = false;
    const int wanted = qEnvironmentVariableIntValue("TALLYO_BENCH_REPETITIONS", &ok);
    return ok && wanted > 0 ? wanted : Repetitions;
}

using Figures = std::map<std::string, double>;

// The steps of one tool in one repetition, in this process: the window opens on the folder the
// program was started in, the one above its own.
Figures runSteps(Tool tool, const std::string &repetitionFolder, long n)
{
    Context context{n, repetitionFolder + "/" + toolName(tool), nullptr, nullptr, {}};
    std::optional<SelectForm> form;
    BareListing::Ranks ranks;
    if (tool == Tool::Floor) {
        ranks = BareListing::naturalRanks();
        context.ranks = &ranks;
    } else {
        if (chdir(repetitionFolder.c_str()) != 0)
            fail("cannot enter " + repetitionFolder);
        form.emplace();
        form->show();
        if (!QTest::qWaitForWindowExposed(&*form))
            fail("the main window was not shown");
        settle();
        context.form = &*form;
    }
    Figures figures;
    for (const Step &step : Steps) {
        if (step.tool == tool)
            figures[step.key] = step.measure(context);
    }
    return figures;
}

Figures stepsInChild(Tool tool, const std::string &repetitionFolder, long n)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--tool"), QString::fromLatin1(toolName(tool)),
                 QString::fromStdString(repetitionFolder), QString::number(n)});
    if (!child.waitForFinished(-1) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
        fail(std::string("the steps of the ") + toolName(tool) + " failed");
    const QJsonObject o = QJsonDocument::fromJson(child.readAllStandardOutput().trimmed()).object();
    Figures figures;
    for (auto it = o.begin(); it != o.end(); ++it)
        figures[it.key().toStdString()] = it.value().toDouble();
    return figures;
}

// Calls f for each tool at once, in threads of its own: a million files made or removed in each
// folder in turn takes minutes. Untimed work only.
template <typename F> void eachAtOnce(const std::vector<Tool> &tools, F f)
{
    std::vector<std::future<void>> done;
    for (Tool tool : tools)
        done.push_back(std::async(std::launch::async, f, tool));
    for (std::future<void> &d : done)
        d.get();
}

// One repetition: a fresh folder per tool, the tools in turn from the one given, then the
// window's and perl's renames compared with the bare ones by inode.
Figures repetition(const std::string &root, long n, int number, const std::vector<Tool> &tools, const QString &perl)
{
    const BenchFolder repetitionFolder(root + "/repetition-" + std::to_string(number), 0);
    const std::string &folder = repetitionFolder.path();
    std::map<Tool, std::unique_ptr<BenchFolder>> folders; // removed before the folder that holds them
    std::map<Tool, std::vector<Entry>> before;
    progress("repetition " + std::to_string(number + 1) + ": making the files");
    for (Tool tool : tools) {
        folders[tool];
        before[tool];
    }
    eachAtOnce(tools, [&](Tool tool) {
        folders.at(tool) =
            std::make_unique<BenchFolder>(folder + "/" + toolName(tool), tool == Tool::Fixed ? FixedFiles : n);
        before.at(tool) = inodes(folders.at(tool)->path());
    });

    Figures figures;
    for (Tool tool : tools) {
        progress(toolName(tool));
        if (tool == Tool::Perl) {
            Context context{n, folders[tool]->path(), nullptr, nullptr, perl};
            figures["perl_rename_ms"] = perlRun(context);
        } else {
            figures.merge(stepsInChild(tool, folder, tool == Tool::Fixed ? FixedFiles : n));
        }
    }

    const Renames floorRenames = renamesDone(before[Tool::Floor], inodes(folders[Tool::Floor]->path()));
    for (Tool tool : tools) {
        if (tool == Tool::Window || tool == Tool::Perl)
            compareWithFloor(toolName(tool), before[tool], inodes(folders[tool]->path()), floorRenames);
    }
    eachAtOnce(tools, [&](Tool tool) { folders.at(tool).reset(); });
    return figures;
}

std::vector<Tool> rotated(std::vector<Tool> tools, int by)
{
    std::rotate(tools.begin(), tools.begin() + by % tools.size(), tools.end());
    return tools;
}

// ---------------------------------------------------------------------------------------------
// Results

struct Spread
{
    double median, min, max;
};

Spread spreadOf(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return {values[values.size() / 2], values.front(), values.back()};
}

// A ratio to a floor whose spread holds 1.0 tells no difference from the floor.
bool atTheFloor(const Spread &s)
{
    return s.min <= 1.0 && s.max >= 1.0;
}

struct Result
{
    long n = 0;
    std::string fs, fsWanted;
    std::string medium; // "ram" or "disk": where the file system's blocks lie
    std::vector<Figures> repetitions;

    bool has(const char *key) const { return repetitions.front().count(key) > 0; }
    Spread spread(const char *key) const
    {
        std::vector<double> values;
        for (const Figures &f : repetitions)
            values.push_back(f.at(key));
        return spreadOf(values);
    }
    bool has(const Ratio &r) const { return has(r.over) && has(r.under) && (!r.less || has(r.less)); }
    Spread ratio(const Ratio &r) const
    {
        std::vector<double> values;
        for (const Figures &f : repetitions)
            values.push_back((f.at(r.over) - (r.less ? f.at(r.less) : 0.0)) / f.at(r.under));
        return spreadOf(values);
    }

    std::string json() const
    {
        std::string text = "{\"n\":" + std::to_string(n) + ",\"fs\":\"" + fs + "\",\"medium\":\"" + medium + "\"";
        if (fs != fsWanted)
            text += ",\"fs_wanted\":\"" + fsWanted + "\"";
        std::string spreads;
        char number[64];
        for (const Step &step : Steps) {
            if (!has(step.key)) {
                text += std::string(",\"") + step.key + "\":null";
                continue;
            }
            const Spread s = spread(step.key);
            std::snprintf(number, sizeof number, "%.2f", s.median);
            text += std::string(",\"") + step.key + "\":" + number;
            std::snprintf(number, sizeof number, "[%.2f,%.2f]", s.min, s.max);
            spreads += std::string(spreads.empty() ? "" : ",") + "\"" + step.key + "\":" + number;
        }
        std::string ratios;
        for (const Ratio &r : Ratios) {
            if (!has(r))
                continue;
            const Spread s = ratio(r);
            std::snprintf(number, sizeof number, "[%.3f,%.3f,%.3f]", s.median, s.min, s.max);
            ratios += std::string(ratios.empty() ? "" : ",") + "\"" + r.key + "\":" + number;
            if (r.floor && atTheFloor(s))
                ratios += std::string(",\"") + r.key + "_at_floor\":true";
        }
        return text + ",\"repetitions\":" + std::to_string(repetitions.size()) + ",\"spread\":{" + spreads +
               "},\"ratios\":{" + ratios + "}}";
    }
};

void printTable(const std::vector<Result> &results)
{
    std::printf("%-38s", "median (min-max), ms");
    for (const Result &r : results)
        std::printf(" | %28s", ("n=" + std::to_string(r.n) + " " + r.fs +
                                (r.fs != r.fsWanted ? ", not " + r.fsWanted : "") + " (" + r.medium + ")")
                                   .c_str());
    std::printf("\n");
    const auto line = [&](const char *label, const std::function<std::optional<Spread>(const Result &)> &value,
                          const char *format, bool againstFloor = false) {
        std::printf("%-38s", label);
        for (const Result &r : results) {
            char cell[64] = "-";
            if (const std::optional<Spread> s = value(r)) {
                if (againstFloor && atTheFloor(*s))
                    std::snprintf(cell, sizeof cell, "at the floor (%.2f-%.2f)", s->min, s->max);
                else
                    std::snprintf(cell, sizeof cell, format, s->median, s->min, s->max);
            }
            std::printf(" | %28s", cell);
        }
        std::printf("\n");
    };
    for (const Step &step : Steps) {
        line(
            step.label,
            [&](const Result &r) { return r.has(step.key) ? std::optional(r.spread(step.key)) : std::nullopt; },
            "%.1f (%.1f-%.1f)");
    }
    for (const Ratio &ratio : Ratios) {
        line(
            ratio.label, [&](const Result &r) { return r.has(ratio) ? std::optional(r.ratio(ratio)) : std::nullopt; },
            "%.2f (%.2f-%.2f)", ratio.floor);
    }
}

// ---------------------------------------------------------------------------------------------
// Command line

// The folder the repetitions work in: a fresh one in the folder given, else on /dev/shm where it
// is writable and has room for the files, so that the disk does not decide the figures, else in
// the temporary folder.
class BenchRoot
{
public:
    BenchRoot(const std::string &given, long files)
    {
        const std::string tmp = QStandardPaths::writableLocation(QStandardPaths::TempLocation).toStdString();
        const std::vector<std::string> bases =
            given.empty() ? std::vector<std::string>{"/dev/shm", tmp} : std::vector<std::string>{given};
        const auto hasRoom = [&](const std::string &base) {
            struct statvfs info;
            return !given.empty() || base == tmp ||
                   (statvfs(base.c_str(), &info) == 0 && info.f_favail >= fsfilcnt_t(files));
        };
        for (const std::string &base : bases) {
            std::string pattern = base + "/tallyo-bench-XXXXXX";
            if (access(base.c_str(), W_OK) == 0 && hasRoom(base) && mkdtemp(pattern.data())) {
                m_path = pattern;
                break;
            }
        }
        if (m_path.empty())
            fail("no writable folder for the bench in " + bases.front());
    }
    ~BenchRoot() { rmdir(m_path.c_str()); }
    BenchRoot(const BenchRoot &) = delete;
    BenchRoot &operator=(const BenchRoot &) = delete;

    const std::string &path() const { return m_path; }

private:
    std::string m_path;
};

Result measure(long n, const std::string &rootFolder, const std::string &fsWanted, bool check)
{
    const QString perl = check ? QString() : perlRename();
    std::vector<Tool> tools{Tool::Window, Tool::Fixed, Tool::Floor};
    if (!perl.isEmpty())
        tools.push_back(Tool::Perl);
    const BenchRoot root(rootFolder, long(tools.size()) * n + FixedFiles + 100);
    Result result;
    result.n = n;
    result.fs = fileSystemOf(root.path());
    result.medium = mediumOf(root.path());
    result.fsWanted = fsWanted;
    std::fprintf(stderr, "n = %ld in %s (%s in %s)\n", n, root.path().c_str(), result.fs.c_str(),
                 result.medium.c_str());
    if (!check && result.fs != fsWanted)
        std::fprintf(stderr, "tallyo-bench: %s wanted, but the folder is on %s: measuring there\n", fsWanted.c_str(),
                     result.fs.c_str());

    if (!check && perl.isEmpty())
        std::fprintf(stderr, "tallyo-bench: perl's rename is not installed; measuring without it\n");
    const int repetitions = check ? 1 : repetitionsWanted();
    for (int i = 0; i < repetitions; ++i)
        result.repetitions.push_back(repetition(root.path(), n, i, rotated(tools, i), perl));
    return result;
}

std::optional<long> count(const char *text)
{
    char *end = nullptr;
    const long n = std::strtol(text, &end, 10);
    if (!*text || *end || n < 1 || n > 1000000)
        return std::nullopt;
    return n;
}

int usage()
{
    std::fprintf(stderr,
                 "usage: tallyo-bench [--root DIR] [--fs NAME] N... | [--root DIR] --check N | --tool TOOL DIR N\n"
                 "       N from 1 to 1000000, TOOL window, fixed or floor\n");
    return 2;
}

int toolMain(int argc, char **argv, Tool tool, const std::string &folder, long n)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const Figures figures = runSteps(tool, folder, n);
    QJsonObject o;
    for (const auto &[key, value] : figures)
        o.insert(QString::fromStdString(key), value);
    std::printf("%s\n", QJsonDocument(o).toJson(QJsonDocument::Compact).constData());
    return 0;
}

int harnessMain(int argc, char **argv, const std::vector<long> &counts, const std::string &root,
                const std::string &fsWanted, bool check)
{
    QCoreApplication app(argc, argv);
    std::vector<Result> results;
    for (long n : counts)
        results.push_back(measure(n, root, fsWanted, check));
    if (check) {
        std::printf("%ld files renamed through the window exactly as by the bare renames\n", counts.front());
        return 0;
    }
    printTable(results);
    std::string json = "{\"results\":[";
    for (size_t i = 0; i < results.size(); ++i)
        json += (i ? "," : "") + results[i].json();
    std::printf("%s]}\n", json.c_str());
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    std::string root, fsWanted = "tmpfs", toolFolder;
    std::optional<Tool> tool;
    bool check = false;
    std::vector<long> counts;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--root" && hasValue) {
            root = argv[++i];
        } else if (arg == "--fs" && hasValue) {
            fsWanted = argv[++i];
        } else if (arg == "--tool" && i + 2 < argc) {
            for (Tool t : {Tool::Window, Tool::Fixed, Tool::Floor}) {
                if (argv[i + 1] == std::string_view(toolName(t)))
                    tool = t;
            }
            if (!tool)
                return usage();
            toolFolder = argv[i + 2];
            i += 2;
        } else if (arg == "--check") {
            check = true;
        } else if (const std::optional<long> n = count(argv[i])) {
            counts.push_back(*n);
        } else {
            return usage();
        }
    }
    if ((check || tool) && counts.size() != 1)
        return usage();
    if (counts.empty())
        counts = {10000, 100000};
    try {
        if (tool)
            return toolMain(argc, argv, *tool, toolFolder, counts.front());
        return harnessMain(argc, argv, counts, root, fsWanted, check);
    } catch (const std::exception &error) {
        std::fprintf(stderr, "tallyo-bench: %s\n", error.what());
        return 1;
    }
}
