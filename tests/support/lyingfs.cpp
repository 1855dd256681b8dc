// A small FUSE file system for tests: the files of a backing folder, served by a volume that
// lacks what a camera card's or a share's driver lacks, and that lies as a share or a dying
// daemon does: it may carry a call out and then report that it failed. The kernel's caches stay
// as long as the volume lets them, so that only answers forced past them tell the truth.
//   lyingfs BACKING MOUNTPOINT CONTROL [hard_remove] [fuse options...]
// Without hard_remove, an open file removed or renamed over is kept under a hidden name
// (.fuse_hidden...) until it is closed, as the FAT and exFAT drivers keep it.
// CONTROL is a folder whose files say what the volume does, looked at on every call:
//   no-links       every link is refused with EPERM, as FAT under FUSE refuses it
//   no-noreplace   a rename with RENAME_NOREPLACE is refused with EINVAL, as most drivers do
//   gate           renames wait as long as it exists
//   lie-OP         "ERRNO NAME": the next OP (create, link, unlink, rename) of the file NAME is
//                  carried out, then reported as failed with ERRNO; the file goes once used
//   fail-OP        the same, without carrying the call out
//   die-OP         "NAME": at the OP of NAME the volume's daemon ends at once, as a crashed or
//                  killed one does; the volume then answers every call with an error
//   die-after-OP   "NAME": the same once the OP has been carried out, before it is answered
//   fail-fsyncdir  "ERRNO": every sync of a folder fails with ERRNO
#include "fusepassthrough.h"

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>

namespace {

std::string control;
bool hardRemove = false;

bool controlled(const char *what)
{
    return access((control + '/' + what).c_str(), F_OK) == 0;
}

const char *baseName(const char *path)
{
    const char *slash = std::strrchr(path, '/');
    return slash ? slash + 1 : path;
}

// What the volume does with OP on path: carry it out or not, the failure it then reports, and
// whether the daemon ends once it is carried out.
struct Answer
{
    bool act = true;
    int err = 0;
    bool dieAfter = false;
};

Answer trap(const std::string &op, const char *path)
{
    const std::string name = baseName(path);
    std::string target;
    if (std::ifstream(control + "/die-" + op) >> target && target == name)
        _exit(1);
    if (std::ifstream(control + "/die-after-" + op) >> target && target == name)
        return {true, 0, true};
    for (const char *kind : {"lie-", "fail-"}) {
        const std::string file = control + '/' + kind + op;
        int err = 0;
        if (std::ifstream(file) >> err >> target && target == name) {
            unlink(file.c_str());
            return {kind[0] == 'l', err};
        }
    }
    return {};
}

// Carries the call out where the trap says so, then answers as the trap says.
template <typename Call> int answer(const Answer &trapped, Call call)
{
    if (trapped.act) {
        const int rc = call();
        if (trapped.dieAfter)
            _exit(1);
        if (rc)
            return rc;
    }
    return -trapped.err;
}

int createOp(const char *path, mode_t mode, fuse_file_info *info)
{
    const Answer trapped = trap("create", path);
    const int rc = answer(trapped, [&] { return passthrough::createOp(path, mode, info); });
    if (rc != 0 && trapped.act && trapped.err)
        close(int(info->fh)); // reported as failed: the kernel will not release it
    return rc;
}

int linkOp(const char *from, const char *to)
{
    if (controlled("no-links"))
        return -EPERM;
    return answer(trap("link", from), [&] { return passthrough::linkOp(from, to); });
}

int unlinkOp(const char *path)
{
    return answer(trap("unlink", path), [&] { return passthrough::unlinkOp(path); });
}

int renameOp(const char *from, const char *to, unsigned int flags)
{
    if (flags != 0 && controlled("no-noreplace"))
        return -EINVAL;
    while (controlled("gate"))
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return answer(trap("rename", from), [&] { return passthrough::renameOp(from, to, flags); });
}

int fsyncdirOp(const char *, int, fuse_file_info *)
{
    int err = 0;
    std::ifstream(control + "/fail-fsyncdir") >> err;
    return -err;
}

void *initOp(fuse_conn_info *, fuse_config *config)
{
    config->use_ino = 1; // the backing folder's inode numbers, the same for two links of a file
    config->hard_remove = hardRemove;
    config->entry_timeout = 30;
    config->attr_timeout = 30;
    return nullptr;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: lyingfs BACKING MOUNTPOINT CONTROL [hard_remove] [fuse options...]\n");
        return 2;
    }
    control = argv[3];
    hardRemove = argc > 4 && std::strcmp(argv[4], "hard_remove") == 0;
    fuse_operations operations = passthrough::operations();
    operations.init = initOp;
    operations.create = createOp;
    operations.link = linkOp;
    operations.unlink = unlinkOp;
    operations.rename = renameOp;
    operations.fsyncdir = fsyncdirOp;
    return passthrough::serve(argc, argv, hardRemove ? 5 : 4, operations);
}
