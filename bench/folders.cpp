/*
 * Makes and removes the folders the tools work on, and works out afterwards which file got which
 * name. BenchRoot picks the place, BenchFolder fills a folder there and empties it again. The
 * inodes taken before and after a run are paired into old and new names, and a tool's pairs must
 * equal those of the bare renames. Two further functions tell the file system and whether it lies
 * in memory, for the report.
 */
#include "folders.h"

#include <QStandardPaths>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <unordered_map>

#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/sysmacros.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace bench {

BenchFolder::BenchFolder(const std::string &path, long n) : m_path(path)
{
    // An existing folder is an error, and as the constructor throws here the destructor does not
    // run, so nothing already in it is removed.
    if (mkdir(m_path.c_str(), 0700) != 0)
        fail("cannot make " + m_path + ": " + std::strerror(errno));
    for (long i = 1; i <= n; ++i) {
        const std::string file = m_path + "/" + sourceName(i, n);
        const int fd = open(file.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0600);
        if (fd < 0) {
            // Kept before cleaning up, whose own calls may change errno. The cleaning is explicit
            // because a constructor that throws does not run its destructor.
            const std::string error = std::strerror(errno);
            removeFiles();
            fail("cannot make " + file + ": " + error);
        }
        close(fd);
    }
}

// Errors are passed over, as this runs in the destructor. Folders inside are not removed by
// unlinkat without flags and make rmdir fail, so a BenchFolder within another has to go first.
void BenchFolder::removeFiles()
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

std::vector<Entry> inodes(const std::string &path)
{
    std::vector<Entry> entries;
    forEachFile(path, [&](const dirent &entry) { entries.push_back({entry.d_name, entry.d_ino}); });
    return entries;
}

// A rename within a file system keeps the inode, which links the two lists whatever their order. A
// file no longer there gets an empty new name.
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
    // The folders have different inodes but the same old names, and both lists are sorted by them,
    // so equal positions mean the same file. floorRenames needs at least as many pairs as before
    // has entries.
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
    // These names are compared with the one given to --fs.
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
    // For an image on /dev/shm mounted through a loop device, the answer is that of the image's
    // own path: tmpfs, so "ram". The comparison with path keeps the function from calling itself
    // with the same argument.
    if (std::getline(backing, image) && !image.empty() && image != path)
        return mediumOf(image);
    char target[PATH_MAX] = {};
    // The link's last part is the device's name, such as zram0. readlink adds no zero at the end;
    // the zeroed array and the byte held back supply it.
    if (readlink(device.c_str(), target, sizeof target - 1) > 0) {
        const std::string name = std::strrchr(target, '/') ? std::strrchr(target, '/') + 1 : target;
        if (name.rfind("ram", 0) == 0 || name.rfind("zram", 0) == 0)
            return "ram";
    }
    return "disk";
}

BenchRoot::BenchRoot(const std::string &given, long files)
{
    const std::string tmp = QStandardPaths::writableLocation(QStandardPaths::TempLocation).toStdString();
    const std::vector<std::string> bases =
        given.empty() ? std::vector<std::string>{"/dev/shm", tmp} : std::vector<std::string>{given};
    const auto hasRoom = [&](const std::string &base) {
        // The files are empty, so room is counted in free inodes, not bytes. Only /dev/shm is
        // tested; a folder given or the temporary one is used as it is.
        struct statvfs info;
        return !given.empty() || base == tmp ||
               (statvfs(base.c_str(), &info) == 0 && info.f_favail >= fsfilcnt_t(files));
    };
    for (const std::string &base : bases) {
        std::string pattern = base + "/tallyo-bench-XXXXXX";
        // mkdtemp comes last so that a folder is made only in a base that passed, and it writes
        // the final name into pattern.
        if (access(base.c_str(), W_OK) == 0 && hasRoom(base) && mkdtemp(pattern.data())) {
            m_path = pattern;
            break;
        }
    }
    if (m_path.empty())
        fail("no writable folder for the bench in " + bases.front());
}

} // namespace bench
