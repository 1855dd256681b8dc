// The files of a backing folder, served through FUSE as they are: what the tests' own file
// systems (slowfs, lyingfs) share. Each replaces the operations it changes.
#pragma once

#define FUSE_USE_VERSION 31
#include <fuse3/fuse.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <vector>

namespace passthrough {

inline int backing = -1;

// A path of the mount, relative to the backing folder.
inline const char *inside(const char *path)
{
    return path[1] ? path + 1 : ".";
}

inline int result(int rc)
{
    return rc < 0 ? -errno : 0;
}

inline int getattrOp(const char *path, struct stat *st, fuse_file_info *)
{
    return result(fstatat(backing, inside(path), st, AT_SYMLINK_NOFOLLOW));
}

inline int readdirOp(const char *path, void *buffer, fuse_fill_dir_t fill, off_t, fuse_file_info *, fuse_readdir_flags)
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

inline int mkdirOp(const char *path, mode_t mode)
{
    return result(mkdirat(backing, inside(path), mode));
}

inline int unlinkOp(const char *path)
{
    return result(unlinkat(backing, inside(path), 0));
}

inline int rmdirOp(const char *path)
{
    return result(unlinkat(backing, inside(path), AT_REMOVEDIR));
}

inline int renameOp(const char *from, const char *to, unsigned int flags)
{
    return result(renameat2(backing, inside(from), backing, inside(to), flags));
}

inline int linkOp(const char *from, const char *to)
{
    return result(linkat(backing, inside(from), backing, inside(to), 0));
}

inline int createOp(const char *path, mode_t mode, fuse_file_info *info)
{
    const int fd = openat(backing, inside(path), info->flags | O_CREAT, mode);
    if (fd < 0)
        return -errno;
    info->fh = uint64_t(fd);
    return 0;
}

inline int openOp(const char *path, fuse_file_info *info)
{
    const int fd = openat(backing, inside(path), info->flags);
    if (fd < 0)
        return -errno;
    info->fh = uint64_t(fd);
    return 0;
}

inline int readOp(const char *, char *buffer, size_t size, off_t offset, fuse_file_info *info)
{
    const ssize_t n = pread(int(info->fh), buffer, size, offset);
    return n < 0 ? -errno : int(n);
}

inline int writeOp(const char *, const char *buffer, size_t size, off_t offset, fuse_file_info *info)
{
    const ssize_t n = pwrite(int(info->fh), buffer, size, offset);
    return n < 0 ? -errno : int(n);
}

inline int releaseOp(const char *, fuse_file_info *info)
{
    close(int(info->fh));
    return 0;
}

inline int truncateOp(const char *path, off_t size, fuse_file_info *info)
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

inline int utimensOp(const char *path, const timespec times[2], fuse_file_info *)
{
    return result(utimensat(backing, inside(path), times, AT_SYMLINK_NOFOLLOW));
}

inline int chmodOp(const char *path, mode_t mode, fuse_file_info *)
{
    return result(fchmodat(backing, inside(path), mode, 0));
}

inline int statfsOp(const char *, struct statvfs *st)
{
    return result(fstatvfs(backing, st));
}

inline fuse_operations operations()
{
    fuse_operations ops = {};
    ops.getattr = getattrOp;
    ops.readdir = readdirOp;
    ops.mkdir = mkdirOp;
    ops.unlink = unlinkOp;
    ops.rmdir = rmdirOp;
    ops.rename = renameOp;
    ops.link = linkOp;
    ops.create = createOp;
    ops.open = openOp;
    ops.read = readOp;
    ops.write = writeOp;
    ops.release = releaseOp;
    ops.truncate = truncateOp;
    ops.utimens = utimensOp;
    ops.chmod = chmodOp;
    ops.statfs = statfsOp;
    return ops;
}

// Opens the backing folder argv[1] and serves it at argv[2] in the foreground, with the fuse
// options from argv[firstOption] on, until a SIGTERM, which the death of the process that started
// it sends too (even by a crash): the volume is then unmounted.
inline int serve(int argc, char **argv, int firstOption, const fuse_operations &ops)
{
    backing = ::open(argv[1], O_RDONLY | O_DIRECTORY);
    if (backing < 0) {
        std::perror(argv[1]);
        return 1;
    }
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (getppid() == 1)
        return 1; // the starter is already gone
    char foreground[] = "-f";
    std::vector<char *> arguments{argv[0], argv[2], foreground};
    for (int i = firstOption; i < argc; ++i)
        arguments.push_back(argv[i]);
    return fuse_main(int(arguments.size()), arguments.data(), &ops, nullptr);
}

} // namespace passthrough
