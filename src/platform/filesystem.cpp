#include "filesystem.h"

#include "oscalls.h"
#include "patternmatcher.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <map>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// d_type where the file system gives it; a stat (following links) where it does not, or where the
// entry is a link. DT_UNKNOWN for what neither list shows (a dangling link, an entry gone since).
unsigned char entryType(int fd, const char *name, unsigned char type)
{
    if (type != DT_LNK && type != DT_UNKNOWN)
        return type;
    struct stat st;
    if (::fstatat(fd, name, &st, 0) != 0)
        return DT_UNKNOWN;
    return S_ISREG(st.st_mode) ? DT_REG : S_ISDIR(st.st_mode) ? DT_DIR : DT_UNKNOWN;
}

// The entries are read in large pieces into one buffer that lives for the read: a folder of a
// million files takes a few dozen calls, and the names are copied once, into the lists.
constexpr size_t ReadPiece = size_t(1) << 20;

} // namespace

FileError readFolder(const QByteArray &folder, FolderEntries &entries)
{
    entries.files.clear();
    entries.subfolders.clear();
    if (FileError error = entries.folder.open(folder))
        return error;
    // The listing reads through the held descriptor: its offset is nothing to the renames.
    const int fd = entries.folder.descriptor();
    const std::unique_ptr<char[]> buffer(new char[ReadPiece]);
    int err = 0;
    for (;;) {
        const ssize_t got = ::getdents64(fd, buffer.get(), ReadPiece);
        if (got <= 0) {
            err = got < 0 ? errno : 0;
            break;
        }
        for (ssize_t at = 0; at < got;) {
            const auto *entry = reinterpret_cast<const dirent64 *>(buffer.get() + at);
            at += entry->d_reclen;
            if (entry->d_name[0] == '.') // hidden, and "." and ".."
                continue;
            const unsigned char type = entryType(fd, entry->d_name, entry->d_type);
            if (type == DT_REG)
                entries.files.append(QByteArrayView(entry->d_name));
            else if (type == DT_DIR)
                entries.subfolders.append(QByteArrayView(entry->d_name));
        }
    }
    if (err != 0) {
        entries.files.clear();
        entries.subfolders.clear();
        entries.folder = {};
        return FileError::fromErrno(err, FileError::Subject::Folder);
    }
    entries.files.squeeze();
    entries.subfolders.squeeze();
    return {};
}

void keepMatchingSorted(Names &files, const QString &pattern)
{
    const PatternMatcher matcher(pattern);
    if (matcher.matchesNothing())
        files.clear();
    else if (!matcher.matchesEverything())
        files.keepIf([&](QByteArrayView bytes) { return matcher.matches(decodedName(bytes)); });
    sortNaturally(files);
}

QByteArray joinPath(const QByteArray &folder, const QByteArray &name)
{
    if (folder.endsWith('/'))
        return folder + name;
    return folder + '/' + name;
}

QByteArray parentFolder(const QByteArray &folder)
{
    // "/a/b//" is trimmed to "/a/b" and gives "/a"; "/a" gives "/"; a relative "a", or an empty
    // path, gives ".".
    QByteArray path = folder;
    while (path.size() > 1 && path.endsWith('/'))
        path.chop(1);
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0)
        return ".";
    if (slash == 0)
        return "/";
    return path.left(slash);
}

bool matchesPattern(const QString &name, const QString &pattern)
{
    return PatternMatcher(pattern).matches(name);
}

FileError listFiles(const QByteArray &folder, const QString &pattern, Names &names, HeldFolder *held)
{
    FolderEntries entries;
    const FileError error = readFolder(folder, entries);
    names = std::move(entries.files);
    if (held)
        *held = std::move(entries.folder);
    keepMatchingSorted(names, pattern);
    return error;
}

FileError listSubfolders(const QByteArray &folder, Names &names)
{
    FolderEntries entries;
    const FileError error = readFolder(folder, entries);
    names = std::move(entries.subfolders);
    sortNaturally(names);
    return error;
}

} // namespace platform
