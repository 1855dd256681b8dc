/*
 * Makes the Linux system calls behind OsCalls and hands each outcome back as a return value. A
 * call passes from a static function through instance() to the virtual method of the object in
 * force. Calls on an entry resolve its name against an open folder descriptor, so renaming the
 * folder meanwhile does not lead them elsewhere. The object in force is held in a plain pointer
 * without a lock, so it must not be swapped while another thread makes calls.
 */
#include "oscalls.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <sys/statvfs.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace platform {

namespace {

// Null stands for the real calls. Nothing here deletes the object, so it must outlive its time in
// place.
OsCalls *installed = nullptr;

int result(int returned)
{
    return returned < 0 ? errno : 0;
}

int descriptor(int fd)
{
    // Negated because 0 and up are valid descriptors: ENOENT, which is 2 on Linux, comes back as
    // -2.
    return fd < 0 ? -errno : fd;
}

// The real calls: the base class itself, which the program cannot make otherwise.
class RealOsCalls : public OsCalls
{
};

} // namespace

void OsCalls::setInstance(OsCalls *calls)
{
    installed = calls;
}

OsCalls &OsCalls::instance()
{
    static RealOsCalls real;
    return installed ? *installed : real;
}

QByteArray OsCalls::mountInfoImpl() const
{
    QByteArray text;
    if (FILE *file = std::fopen("/proc/self/mountinfo", "re")) {
        char buffer[8192];
        size_t size;
        // Files in /proc report a size of 0, so the text is read in pieces until nothing more
        // comes.
        while ((size = std::fread(buffer, 1, sizeof buffer, file)) > 0)
            text.append(buffer, qsizetype(size));
        std::fclose(file);
    }
    return text;
}

std::vector<LabelLink> OsCalls::labelLinksImpl() const
{
    std::vector<LabelLink> links;
    const QByteArray folder = "/dev/disk/by-label";
    DIR *dir = ::opendir(folder.constData());
    if (!dir)
        return links;
    while (dirent *entry = ::readdir(dir)) {
        if (entry->d_name[0] == '.')
            continue;
        const QByteArray path = folder + '/' + entry->d_name;
        char resolved[PATH_MAX];
        // A link whose target is gone fails to resolve and is left out of the list.
        if (::realpath(path.constData(), resolved))
            links.push_back({QByteArray(entry->d_name), QByteArray(resolved)});
    }
    ::closedir(dir);
    return links;
}

QByteArray OsCalls::blockFileSystemImpl(dev_t device, const QByteArray &source) const
{
    const QByteArray record =
        "/run/udev/data/b" + QByteArray::number(major(device)) + ':' + QByteArray::number(minor(device));
    if (FILE *file = std::fopen(record.constData(), "re")) {
        char line[512];
        QByteArray type;
        while (type.isEmpty() && std::fgets(line, sizeof line, file)) {
            const QByteArray text = QByteArray(line).trimmed();
            // The prefix is 13 characters long, so "E:ID_FS_TYPE=exfat" leaves "exfat".
            if (text.startsWith("E:ID_FS_TYPE="))
                type = text.mid(13);
        }
        std::fclose(file);
        if (!type.isEmpty())
            return type;
    }
    // Without udev (containers), the boot sector says it.
    char start[512];
    const int fd = source.startsWith("/dev/") ? ::open(source.constData(), O_RDONLY | O_CLOEXEC) : -1;
    if (fd < 0)
        return {};
    const ssize_t size = ::pread(fd, start, sizeof start, 0);
    ::close(fd);
    // A short read is refused, as the checks below look at bytes up to 86 of the sector.
    if (size != ssize_t(sizeof start))
        return {};
    const QByteArrayView sector(start, sizeof start);
    if (sector.sliced(3, 8) == "EXFAT   ")
        return "exfat";
    if (sector.sliced(3, 8) == "NTFS    ")
        return "ntfs";
    // FAT32 has a longer parameter block than FAT12 and FAT16, which moves its type text from byte
    // 54 to byte 82.
    if (sector.sliced(54, 5) == "FAT12" || sector.sliced(54, 5) == "FAT16" || sector.sliced(82, 5) == "FAT32")
        return "vfat";
    return {};
}

int OsCalls::openFolderImpl(const QByteArray &path) const
{
    return descriptor(::open(path.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
}

int OsCalls::createExclusiveImpl(int folder, const char *name) const
{
    return descriptor(::openat(folder, name, O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0600));
}

int OsCalls::renameNoReplaceImpl(int folder, const char *from, const char *to) const
{
    // An existing target makes this fail with EEXIST, checked by the kernel in the same step as
    // the rename, so no other process can slip a file in between.
    return result(::renameat2(folder, from, folder, to, RENAME_NOREPLACE));
}

int OsCalls::renameImpl(int folder, const char *from, const char *to) const
{
    return result(::renameat(folder, from, folder, to));
}

int OsCalls::linkImpl(int folder, const char *from, const char *to) const
{
    // Flags 0: a symbolic link is linked itself, not what it points to.
    return result(::linkat(folder, from, folder, to, 0));
}

int OsCalls::unlinkImpl(int folder, const char *name) const
{
    return result(::unlinkat(folder, name, 0));
}

int OsCalls::fstatImpl(int fd, struct stat &st) const
{
    return result(::fstat(fd, &st));
}

int OsCalls::fstatAtImpl(int folder, const char *name, struct stat &st) const
{
    struct statx answer;
    const int flags = AT_SYMLINK_NOFOLLOW | AT_STATX_FORCE_SYNC | (*name ? 0 : AT_EMPTY_PATH);
    const unsigned mask = STATX_TYPE | STATX_MODE | STATX_INO | STATX_NLINK | STATX_SIZE;
    if (::statx(folder, name, flags, mask, &answer) < 0)
        return errno;
    // Cleared only after success: a failure leaves the caller's struct untouched, and fields not
    // copied below read as 0.
    st = {};
    st.st_ino = answer.stx_ino;
    st.st_dev = makedev(answer.stx_dev_major, answer.stx_dev_minor);
    st.st_mode = answer.stx_mode;
    st.st_nlink = answer.stx_nlink;
    st.st_size = off_t(answer.stx_size);
    return 0;
}

int OsCalls::fsyncImpl(int fd) const
{
    return result(::fsync(fd));
}

void OsCalls::closeImpl(int fd) const
{
    ::close(fd);
}

qsizetype OsCalls::nameMaxImpl(int fd) const
{
    struct statvfs st;
    return ::fstatvfs(fd, &st) == 0 ? qsizetype(st.f_namemax) : 0;
}

} // namespace platform
