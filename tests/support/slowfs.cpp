// A small FUSE file system for tests: the files of a backing folder, where every rename first
// waits a given number of milliseconds, and also waits as long as a gate file exists, as a slow
// network share would make it wait. It serves in the foreground and goes, unmounting the volume,
// when the process that started it ends, even by a crash.
//   slowfs BACKING MOUNTPOINT DELAY_MS GATE [fuse options...]
#define FUSE_USE_VERSION 31
#include <fuse3/fuse.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <csignal>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

int backing = -1;
int delayMs = 0;
std::string gate;

// A path of the mount, relative to the backing folder.
const char *inside(const char *path)
{
    return path[1] ? path + 1 : ".";
}

int result(int rc)
{
    return rc < 0 ? -errno : 0;
}

int getattrOp(const char *path, struct stat *st, fuse_file_info *)
{
    return result(fstatat(backing, inside(path), st, AT_SYMLINK_NOFOLLOW));
}

int readdirOp(const char *path, void *buffer, fuse_fill_dir_t fill, off_t, fuse_file_info *, fuse_readdir_flags)
{
    const int fd = openat(backing, inside(path), O_RDONLY | O_DIRECTORY);
    if (fd < 0)
        return -errno;
    DIR *dir = fdopendir(fd);
    while (const dirent *entry = ::readdir(dir))
        fill(buffer, entry->d_name, nullptr, 0, fuse_fill_dir_flags(0));
    closedir(dir);
    return 0;
}

int mkdirOp(const char *path, mode_t mode)
{
    return result(mkdirat(backing, inside(path), mode));
}

int unlinkOp(const char *path)
{
    return result(unlinkat(backing, inside(path), 0));
}

int rmdirOp(const char *path)
{
    return result(unlinkat(backing, inside(path), AT_REMOVEDIR));
}

int renameOp(const char *from, const char *to, unsigned int flags)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
    while (access(gate.c_str(), F_OK) == 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return result(renameat2(backing, inside(from), backing, inside(to), flags));
}

int linkOp(const char *from, const char *to)
{
    return result(linkat(backing, inside(from), backing, inside(to), 0));
}

int createOp(const char *path, mode_t mode, fuse_file_info *info)
{
    const int fd = openat(backing, inside(path), info->flags | O_CREAT, mode);
    if (fd < 0)
        return -errno;
    info->fh = uint64_t(fd);
    return 0;
}

int openOp(const char *path, fuse_file_info *info)
{
    const int fd = openat(backing, inside(path), info->flags);
    if (fd < 0)
        return -errno;
    info->fh = uint64_t(fd);
    return 0;
}

int readOp(const char *, char *buffer, size_t size, off_t offset, fuse_file_info *info)
{
    const ssize_t n = pread(int(info->fh), buffer, size, offset);
    return n < 0 ? -errno : int(n);
}

int writeOp(const char *, const char *buffer, size_t size, off_t offset, fuse_file_info *info)
{
    const ssize_t n = pwrite(int(info->fh), buffer, size, offset);
    return n < 0 ? -errno : int(n);
}

int releaseOp(const char *, fuse_file_info *info)
{
    close(int(info->fh));
    return 0;
}

int truncateOp(const char *path, off_t size, fuse_file_info *info)
{
    if (info)
        return result(ftruncate(int(info->fh), size));
    const int fd = openat(backing, inside(path), O_WRONLY);
    if (fd < 0)
        return -errno;
    const int rc = result(ftruncate(fd, size));
    close(fd);
    return rc;
}

int utimensOp(const char *path, const timespec times[2], fuse_file_info *)
{
    return result(utimensat(backing, inside(path), times, AT_SYMLINK_NOFOLLOW));
}

int chmodOp(const char *path, mode_t mode, fuse_file_info *)
{
    return result(fchmodat(backing, inside(path), mode, 0));
}

int statfsOp(const char *, struct statvfs *st)
{
    return result(fstatvfs(backing, st));
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 5) {
        std::fprintf(stderr, "usage: slowfs BACKING MOUNTPOINT DELAY_MS GATE [fuse options...]\n");
        return 2;
    }
    backing = ::open(argv[1], O_RDONLY | O_DIRECTORY);
    if (backing < 0) {
        std::perror(argv[1]);
        return 1;
    }
    delayMs = std::atoi(argv[3]);
    gate = argv[4];

    fuse_operations operations = {};
    operations.getattr = getattrOp;
    operations.readdir = readdirOp;
    operations.mkdir = mkdirOp;
    operations.unlink = unlinkOp;
    operations.rmdir = rmdirOp;
    operations.rename = renameOp;
    operations.link = linkOp;
    operations.create = createOp;
    operations.open = openOp;
    operations.read = readOp;
    operations.write = writeOp;
    operations.release = releaseOp;
    operations.truncate = truncateOp;
    operations.utimens = utimensOp;
    operations.chmod = chmodOp;
    operations.statfs = statfsOp;

    // A SIGTERM ends fuse_main's loop, which then unmounts.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (getppid() == 1)
        return 1; // the starter is already gone
    char foreground[] = "-f";
    std::vector<char *> arguments{argv[0], argv[2], foreground};
    for (int i = 5; i < argc; ++i)
        arguments.push_back(argv[i]);
    return fuse_main(int(arguments.size()), arguments.data(), &operations, nullptr);
}
