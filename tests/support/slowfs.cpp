// A small FUSE file system for tests: the files of a backing folder, where every rename first
// waits a given number of milliseconds, and also waits as long as a gate file exists, as a slow
// network share would make it wait. It serves in the foreground and goes, unmounting the volume,
// when the process that started it ends, even by a crash.
//   slowfs BACKING MOUNTPOINT DELAY_MS GATE [fuse options...]
#include "fusepassthrough.h"

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

namespace {

int delayMs = 0;
std::string gate;

int renameOp(const char *from, const char *to, unsigned int flags)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
    while (access(gate.c_str(), F_OK) == 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return passthrough::renameOp(from, to, flags);
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 5) {
        std::fprintf(stderr, "usage: slowfs BACKING MOUNTPOINT DELAY_MS GATE [fuse options...]\n");
        return 2;
    }
    delayMs = std::atoi(argv[3]);
    gate = argv[4];
    fuse_operations operations = passthrough::operations();
    operations.rename = renameOp;
    return passthrough::serve(argc, argv, 5, operations);
}
