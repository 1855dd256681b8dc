#include "filesystem.h"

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

// mountinfo writes blanks, tabs, newlines and backslashes in paths as \ooo.
QByteArray unescapeOctal(const QByteArray &text)
{
    QByteArray out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const auto isOctal = [&](qsizetype k) { return text[k] >= '0' && text[k] <= '7'; };
        if (text[i] == '\\' && i + 3 < text.size() && isOctal(i + 1) && isOctal(i + 2) && isOctal(i + 3)) {
            out += char(((text[i + 1] - '0') << 6) | ((text[i + 2] - '0') << 3) | (text[i + 3] - '0'));
            i += 3;
        } else {
            out += text[i];
        }
    }
    return out;
}

// udev writes unsafe characters of a label's link name as \xHH.
QByteArray unescapeHex(const QByteArray &text)
{
    QByteArray out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 3 < text.size() && text[i + 1] == 'x') {
            bool ok = false;
            const int value = text.mid(i + 2, 2).toInt(&ok, 16);
            if (ok) {
                out += char(value);
                i += 3;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

QByteArray realPath(const QByteArray &path)
{
    char resolved[PATH_MAX];
    if (!::realpath(path.constData(), resolved))
        return path;
    return QByteArray(resolved);
}

// Device node -> label, from the links udev keeps.
std::map<QByteArray, QString> labelsByDevice()
{
    std::map<QByteArray, QString> labels;
    const QByteArray folder = "/dev/disk/by-label";
    DIR *dir = ::opendir(folder.constData());
    if (!dir)
        return labels;
    while (dirent *entry = ::readdir(dir)) {
        if (entry->d_name[0] == '.')
            continue;
        const QByteArray link(entry->d_name);
        labels[realPath(folder + '/' + link)] = QString::fromUtf8(unescapeHex(link));
    }
    ::closedir(dir);
    return labels;
}

bool isUnder(const QByteArray &path, const char *folder)
{
    const qsizetype n = qsizetype(std::strlen(folder));
    return path.startsWith(folder) && (path.size() == n || path[n] == '/');
}

// File systems that hold no user files.
bool isPseudo(const QByteArray &type)
{
    static const char *const pseudo[] = {
        "proc",        "sysfs",      "cgroup",          "cgroup2",     "devpts",    "devtmpfs",  "mqueue",  "debugfs",
        "tracefs",     "securityfs", "pstore",          "bpf",         "autofs",    "hugetlbfs", "fusectl", "configfs",
        "binfmt_misc", "efivarfs",   "rpc_pipefs",      "nsfs",        "selinuxfs", "ramfs",     "nfsd",    "squashfs",
        "overlay",     "fuse.lxcfs", "fuse.gvfsd-fuse", "fuse.portal",
    };
    return std::any_of(std::begin(pseudo), std::end(pseudo), [&](const char *name) { return type == name; });
}

bool isUserVolume(const QByteArray &mountPoint, const QByteArray &root, const QByteArray &type)
{
    if (mountPoint == "/")
        return true; // the root may be an overlay in a container, but it is where the user works
    if (isPseudo(type))
        return false;
    if (isUnder(mountPoint, "/proc") || isUnder(mountPoint, "/sys") || isUnder(mountPoint, "/dev") ||
        isUnder(mountPoint, "/boot") || isUnder(mountPoint, "/snap"))
        return false;
    if (isUnder(mountPoint, "/run") && !isUnder(mountPoint, "/run/media"))
        return false;
    if (root != "/") {
        // A bind mount may put a single file in place (containers do so for /etc/hosts).
        struct stat st;
        if (::stat(mountPoint.constData(), &st) != 0 || !S_ISDIR(st.st_mode))
            return false;
    }
    return true;
}

bool isOnVolume(const QByteArray &folder, const QByteArray &mountPoint)
{
    if (mountPoint == "/")
        return folder.startsWith('/');
    return folder.startsWith(mountPoint) && (folder.size() == mountPoint.size() || folder[mountPoint.size()] == '/');
}

// QFile::decodeName, with the common all-ASCII name taken on a shorter way.
QString decodedName(const QByteArray &bytes)
{
    for (const char c : bytes) {
        if (static_cast<unsigned char>(c) >= 0x80)
            return QFile::decodeName(bytes);
    }
    return QString::fromLatin1(bytes);
}

enum class Kind { Files, Folders };

// Reads a folder once: d_type where the file system gives it, a stat (following links) where it
// does not or where the entry is a link; names decoded once, sorted once.
FileError readFolder(const QByteArray &folder, Kind kind, const PatternMatcher *matcher, std::vector<Name> &names)
{
    names.clear();
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return FileError::fromErrno(errno, FileError::Subject::Folder);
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

QString Volume::displayText() const
{
    const QString path = QFile::decodeName(mountPoint);
    return label.isEmpty() ? path : path + QStringLiteral(" [") + label + QLatin1Char(']');
}

std::vector<Volume> volumes()
{
    QByteArray mountInfo;
    if (FILE *file = std::fopen("/proc/self/mountinfo", "re")) {
        char buffer[8192];
        size_t size;
        while ((size = std::fread(buffer, 1, sizeof buffer, file)) > 0)
            mountInfo.append(buffer, qsizetype(size));
        std::fclose(file);
    }
    return volumesFromMountInfo(mountInfo);
}

std::vector<Volume> volumesFromMountInfo(const QByteArray &mountInfo)
{
    struct Mount
    {
        QByteArray root, type, source;
    };
    std::map<QByteArray, Mount> mounts; // a later mount on the same point hides the earlier one
    for (const QByteArray &line : mountInfo.split('\n')) {
        // id parent major:minor root mount-point options [optional...] - type source options
        const QList<QByteArray> fields = line.simplified().split(' ');
        const qsizetype dash = fields.indexOf("-", 6);
        if (fields.size() < 6 || dash < 0 || dash + 2 >= fields.size())
            continue;
        mounts[unescapeOctal(fields[4])] = {unescapeOctal(fields[3]), fields[dash + 1],
                                            unescapeOctal(fields[dash + 2])};
    }

    const std::map<QByteArray, QString> labels = labelsByDevice();
    std::vector<Volume> result;
    for (const auto &[mountPoint, mount] : mounts) {
        if (!isUserVolume(mountPoint, mount.root, mount.type))
            continue;
        Volume volume;
        volume.mountPoint = mountPoint;
        if (!labels.empty() && mount.source.startsWith("/dev/")) {
            const auto found = labels.find(realPath(mount.source));
            if (found != labels.end())
                volume.label = found->second;
        }
        result.push_back(volume);
    }
    if (result.empty() || result.front().mountPoint != "/")
        result.insert(result.begin(), Volume{"/", {}});
    return result; // the map keeps them sorted by mount point, so "/" comes first
}

Volume volumeOf(const QByteArray &folder)
{
    Volume best{"/", {}};
    for (const Volume &volume : volumes()) {
        if (isOnVolume(folder, volume.mountPoint) && volume.mountPoint.size() >= best.mountPoint.size())
            best = volume;
    }
    return best;
}

QByteArray startFolder()
{
    static const QByteArray folder = [] {
        char *cwd = ::getcwd(nullptr, 0);
        QByteArray path = cwd ? QByteArray(cwd) : QByteArray("/");
        std::free(cwd);
        return path;
    }();
    return folder;
}

FileError currentFolderOf(const Volume &volume, QByteArray &folder)
{
    const QByteArray start = startFolder();
    const QByteArray candidate = volumeOf(start).mountPoint == volume.mountPoint ? start : volume.mountPoint;
    const int fd = ::open(candidate.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return FileError::fromErrno(errno, FileError::Subject::Folder);
    ::close(fd);
    folder = candidate;
    return {};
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
