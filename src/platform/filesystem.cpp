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
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

enum class Kind { Files, Folders };

// Reads a folder once: d_type where the file system gives it, a stat (following links) where it
// does not or where the entry is a link; names decoded once, sorted once.
FileError readFolder(const QByteArray &folder, Kind kind, const PatternMatcher *matcher, std::vector<Name> &names)
{
    names.clear();
    const int fd = OsCalls::openFolder(folder);
    if (fd < 0)
        return FileError::fromErrno(-fd, FileError::Subject::Folder);
    DIR *dir = ::fdopendir(fd);
    if (!dir) {
        const int err = errno;
        ::close(fd);
        return FileError::fromErrno(err, FileError::Subject::Folder);
    }
    if (matcher && matcher->matchesNothing()) {
        ::closedir(dir);
        return {};
    }

    const unsigned char wanted = kind == Kind::Files ? DT_REG : DT_DIR;
    names.reserve(256);
    int err = 0;
    for (;;) {
        errno = 0;
        const dirent *entry = ::readdir(dir);
        if (!entry) {
            err = errno;
            break;
        }
        if (entry->d_name[0] == '.') // hidden, and "." and ".."
            continue;
        unsigned char type = entry->d_type;
        if (type == DT_LNK || type == DT_UNKNOWN) {
            struct stat st;
            if (::fstatat(fd, entry->d_name, &st, 0) != 0)
                continue; // a dangling link, or an entry gone since
            type = S_ISREG(st.st_mode) ? DT_REG : S_ISDIR(st.st_mode) ? DT_DIR : DT_UNKNOWN;
        }
        if (type != wanted)
            continue;
        Name name;
        name.bytes = QByteArray(entry->d_name);
        name.text = decodedName(name.bytes);
        if (matcher && !matcher->matches(name.text))
            continue;
        names.push_back(std::move(name));
    }
    ::closedir(dir);
    if (err != 0) {
        names.clear();
        return FileError::fromErrno(err, FileError::Subject::Folder);
    }
    sortNaturally(names);
    return {};
}

} // namespace

QByteArray encodedName(const QString &text)
{
    return text.toUtf8();
}

QString decodedName(const QByteArray &bytes)
{
    // The common all-ASCII name takes a shorter way.
    for (const char c : bytes) {
        if (static_cast<unsigned char>(c) >= 0x80)
            return QString::fromUtf8(bytes);
    }
    return QString::fromLatin1(bytes);
}

QByteArray joinPath(const QByteArray &folder, const QByteArray &name)
{
    if (folder.endsWith('/'))
        return folder + name;
    return folder + '/' + name;
}

QByteArray parentFolder(const QByteArray &folder)
{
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

FileError listFiles(const QByteArray &folder, const QString &pattern, std::vector<Name> &names)
{
    const PatternMatcher matcher(pattern);
    return readFolder(folder, Kind::Files, &matcher, names);
}

FileError listSubfolders(const QByteArray &folder, std::vector<Name> &names)
{
    return readFolder(folder, Kind::Folders, nullptr, names);
}

} // namespace platform
