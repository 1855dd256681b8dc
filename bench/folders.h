#pragma once

// The folders the benchmark makes and looks at: N files named in natural order, their inodes
// before and after a run, the file system they lie on.
#include "bench.h"

#include <dirent.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <future>
#include <string>
#include <utility>
#include <vector>

namespace bench {

// A folder of N empty files, removed with the files in it when it goes (and when making it fails
// half-way, as on a full volume).
class BenchFolder
{
public:
    BenchFolder(const std::string &path, long n);
    ~BenchFolder() { removeFiles(); }
    BenchFolder(const BenchFolder &) = delete;
    BenchFolder &operator=(const BenchFolder &) = delete;

    const std::string &path() const { return m_path; }

private:
    void removeFiles();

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

struct Entry
{
    std::string name;
    ino_t inode;
};

std::vector<Entry> inodes(const std::string &path);

using Renames = std::vector<std::pair<std::string, std::string>>;

// Which old name became which new one, told by the inodes: (old, new) pairs sorted by old.
Renames renamesDone(const std::vector<Entry> &before, const std::vector<Entry> &after);
void compareWithFloor(const std::string &who, const std::vector<Entry> &before, const std::vector<Entry> &after,
                      const Renames &floorRenames);

std::string fileSystemOf(const std::string &path);
// "ram" where the blocks of the file system holding path lie in memory: a tmpfs, a RAM block
// device, or an image loop-mounted from a file that lies in memory itself; "disk" otherwise.
std::string mediumOf(const std::string &path);

// The folder the repetitions work in: a fresh one in the folder given, else on /dev/shm where it
// is writable and has room for the files, so that the disk does not decide the figures, else in
// the temporary folder.
class BenchRoot
{
public:
    BenchRoot(const std::string &given, long files);
    ~BenchRoot() { rmdir(m_path.c_str()); }
    BenchRoot(const BenchRoot &) = delete;
    BenchRoot &operator=(const BenchRoot &) = delete;

    const std::string &path() const { return m_path; }

private:
    std::string m_path;
};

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

} // namespace bench
