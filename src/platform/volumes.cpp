#include "filesystem.h"
#include "mounttable.h"
#include "oscalls.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <map>
#include <sys/sysmacros.h>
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

dev_t deviceNumber(const QByteArray &majorMinor)
{
    const qsizetype colon = majorMinor.indexOf(':');
    if (colon < 0)
        return 0;
    return ::makedev(majorMinor.left(colon).toUInt(), majorMinor.mid(colon + 1).toUInt());
}

// The device a mount's source names (a /dev/mapper link leads to /dev/dm-0). Only names under
// /dev are resolved: a network or FUSE source is no path on this machine.
QByteArray resolvedDevice(const QByteArray &source)
{
    char resolved[PATH_MAX];
    if (!source.startsWith("/dev/") || !::realpath(source.constData(), resolved))
        return source;
    return QByteArray(resolved);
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

// A mount of a whole file system, or of a btrfs subvolume (which is one to its user), and not of
// a single folder or file bound into place, as containers and sandboxes do.
bool mountsAWholeVolume(const Mount &mount)
{
    if (mount.root == "/")
        return true;
    return mount.type == "btrfs" && mount.superOptions.split(',').contains("subvol=" + mount.root);
}

bool isUserVolume(const Mount &mount)
{
    if (mount.mountPoint == "/")
        return true; // the root may be an overlay in a container, but it is where the user works
    if (!mount.mountPoint.startsWith('/'))
        return false; // no path: a line misread
    if (isPseudo(mount.type) || !mountsAWholeVolume(mount))
        return false;
    for (const char *system : {"/proc", "/sys", "/dev", "/boot", "/snap"}) {
        if (isAtOrUnder(mount.mountPoint, system))
            return false;
    }
    return !isAtOrUnder(mount.mountPoint, "/run") || isAtOrUnder(mount.mountPoint, "/run/media");
}

// A FUSE driver on a block device (exfat-fuse, ntfs-3g) shows as "fuseblk" alone; the device says
// what it holds.
QByteArray typeOf(const Mount &mount)
{
    if (mount.type != "fuseblk")
        return mount.type;
    const QByteArray held = OsCalls::blockFileSystem(mount.device, mount.source);
    return held.isEmpty() ? mount.type : "fuseblk." + held;
}

// Device -> label, from the links udev keeps.
std::map<QByteArray, QString> labelsByDevice()
{
    std::map<QByteArray, QString> labels;
    for (const LabelLink &link : OsCalls::labelLinks())
        labels[link.device] = QString::fromUtf8(unescapeHex(link.name));
    return labels;
}

} // namespace

std::vector<Mount> mountTable()
{
    std::vector<Mount> mounts;
    for (const QByteArray &line : OsCalls::mountInfo().split('\n')) {
        // id parent major:minor root mount-point options [optional...] - type source super-options,
        // one blank between fields: other white space (a form feed, a carriage return) is left
        // unescaped in a path and belongs to it.
        const QList<QByteArray> fields = line.split(' ');
        const qsizetype dash = fields.indexOf("-", 6);
        if (fields.size() < 6 || dash < 0 || dash + 2 >= fields.size())
            continue;
        Mount mount;
        mount.device = deviceNumber(fields[2]);
        mount.root = unescapeOctal(fields[3]);
        mount.mountPoint = unescapeOctal(fields[4]);
        mount.type = fields[dash + 1];
        mount.source = unescapeOctal(fields[dash + 2]);
        if (dash + 3 < fields.size())
            mount.superOptions = fields[dash + 3];
        mounts.push_back(std::move(mount));
    }
    return mounts;
}

bool isAtOrUnder(const QByteArray &path, const QByteArray &folder)
{
    if (folder == "/")
        return path.startsWith('/');
    return path.startsWith(folder) && (path.size() == folder.size() || path[folder.size()] == '/');
}

QByteArray fileSystemTypeOf(int folder, const QByteArray &path)
{
    const std::vector<Mount> mounts = mountTable();
    struct stat st;
    if (OsCalls::fstat(folder, st) == 0) {
        const auto found =
            std::find_if(mounts.rbegin(), mounts.rend(), [&](const Mount &mount) { return mount.device == st.st_dev; });
        if (found != mounts.rend())
            return typeOf(*found);
    }
    const Mount *deepest = nullptr;
    for (const Mount &mount : mounts) {
        if (isAtOrUnder(path, mount.mountPoint) && (!deepest || mount.mountPoint.size() >= deepest->mountPoint.size()))
            deepest = &mount;
    }
    return deepest ? typeOf(*deepest) : QByteArray();
}

namespace {

// The type a FUSE driver serves, without the "fuse." or "fuseblk." the mount table puts before it.
QByteArray servedType(const QByteArray &type)
{
    for (const char *fuse : {"fuse.", "fuseblk."}) {
        if (type.startsWith(fuse))
            return type.mid(qsizetype(std::strlen(fuse)));
    }
    return type;
}

bool isOneOf(const QByteArray &kind, std::initializer_list<const char *> kinds)
{
    return std::any_of(kinds.begin(), kinds.end(), [&](const char *one) { return kind == one; });
}

} // namespace

bool isFatFamily(const QByteArray &type)
{
    return isOneOf(servedType(type), {"vfat", "msdos", "fat", "umsdos", "exfat", "fusefat"});
}

NameUnit nameUnitOf(const QByteArray &type)
{
    const QByteArray kind = servedType(type);
    if (isFatFamily(type) || isOneOf(kind, {"ntfs", "ntfs3", "ntfs-3g", "lowntfs-3g"}))
        return NameUnit::Utf16;
    // Local file systems that store names as bytes, and sshfs, whose server does.
    if (isOneOf(kind, {"ext2", "ext3", "ext4", "xfs", "btrfs", "f2fs", "jfs", "reiserfs", "nilfs2", "zfs", "bcachefs",
                       "tmpfs", "ramfs", "sshfs"}))
        return NameUnit::Byte;
    return NameUnit::Unknown;
}

bool countsSubfolders(const QByteArray &type)
{
    return isOneOf(type, {"ext2", "ext3", "ext4", "xfs", "f2fs", "tmpfs", "ramfs"});
}

bool showsLinks(const QByteArray &type)
{
    return servedType(type) != "sshfs";
}

QString Volume::displayText() const
{
    const QString path = shownName(mountPoint);
    return label.isEmpty() ? path : path + QStringLiteral(" [") + shownText(label) + QLatin1Char(']');
}

std::vector<Volume> volumes()
{
    std::map<QByteArray, Mount> byMountPoint; // a later mount on the same point hides the earlier one
    for (Mount &mount : mountTable())
        byMountPoint[mount.mountPoint] = std::move(mount);

    std::map<QByteArray, QString> labels;
    if (std::any_of(byMountPoint.begin(), byMountPoint.end(),
                    [](const auto &entry) { return entry.second.source.startsWith("/dev/"); }))
        labels = labelsByDevice();

    std::vector<Volume> result;
    for (const auto &[mountPoint, mount] : byMountPoint) {
        if (!isUserVolume(mount))
            continue;
        Volume volume;
        volume.mountPoint = mountPoint;
        if (!labels.empty()) {
            const auto found = labels.find(resolvedDevice(mount.source));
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
        if (isAtOrUnder(folder, volume.mountPoint) && volume.mountPoint.size() >= best.mountPoint.size())
            best = volume;
    }
    return best;
}

namespace {

struct StartFolder
{
    QByteArray path;
    FileError error;
};

const StartFolder &theStartFolder()
{
    // Read once: the program never changes its working directory after the command line.
    static const StartFolder folder = [] {
        StartFolder start;
        if (char *cwd = ::getcwd(nullptr, 0)) {
            start.path = cwd;
            std::free(cwd);
        } else {
            // A removed working directory has no path: no other folder stands in for it.
            start.error = FileError::fromErrno(errno, FileError::Subject::Folder);
        }
        return start;
    }();
    return folder;
}

} // namespace

QByteArray startFolder()
{
    return theStartFolder().path;
}

FileError startFolderError()
{
    return theStartFolder().error;
}

FileError currentFolderOf(const Volume &volume, QByteArray &folder)
{
    const QByteArray start = startFolder();
    const QByteArray candidate = volumeOf(start).mountPoint == volume.mountPoint ? start : volume.mountPoint;
    const int fd = OsCalls::openFolder(candidate);
    if (fd < 0)
        return FileError::fromErrno(-fd, FileError::Subject::Folder);
    ::close(fd);
    folder = candidate;
    return {};
}

} // namespace platform
