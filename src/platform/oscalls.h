#pragma once

#include <QByteArray>

#include <sys/stat.h>
#include <vector>

namespace platform {

// One link of /dev/disk/by-label: its name as udev wrote it (unsafe characters as \xHH) and the
// device it leads to, resolved.
struct LabelLink
{
    QByteArray name;
    QByteArray device;
};

// The calls to the OS that tests must be able to fail or fake: the mount table, the label links,
// opening a folder and the rename family. The program calls the static functions; the real calls
// are the default, and a test puts its own in place (setInstance) for as long as it needs.
// Every call returns 0 or a descriptor on success and the errno of the failure otherwise (as a
// negative number where a descriptor would come back), so no caller reads errno after it.
class OsCalls
{
public:
    virtual ~OsCalls() = default;
    OsCalls(const OsCalls &) = delete;
    OsCalls &operator=(const OsCalls &) = delete;

    // The text of /proc/self/mountinfo; empty when it cannot be read.
    static QByteArray mountInfo() { return instance().mountInfoImpl(); }
    static std::vector<LabelLink> labelLinks() { return instance().labelLinksImpl(); }
    // The file system on a block device that a FUSE driver serves ("fuseblk" in the mount table
    // names no type): "exfat", "vfat", "ntfs", or empty when unknown. Reads udev's record of the
    // device, else the signature at its start; called only for a volume the user works in.
    static QByteArray blockFileSystem(dev_t device, const QByteArray &source)
    {
        return instance().blockFileSystemImpl(device, source);
    }

    // A descriptor of a folder (read-only, O_DIRECTORY, close-on-exec), or -errno.
    static int openFolder(const QByteArray &path) { return instance().openFolderImpl(path); }
    // Creates an empty file that no other may hold: O_CREAT | O_EXCL, write-only, mode 0600.
    static int createExclusive(int folder, const char *name) { return instance().createExclusiveImpl(folder, name); }
    static int renameNoReplace(int folder, const char *from, const char *to)
    {
        return instance().renameNoReplaceImpl(folder, from, to);
    }
    static int rename(int folder, const char *from, const char *to) { return instance().renameImpl(folder, from, to); }
    static int link(int folder, const char *from, const char *to) { return instance().linkImpl(folder, from, to); }
    static int unlink(int folder, const char *name) { return instance().unlinkImpl(folder, name); }
    static int fstat(int fd, struct stat &st) { return instance().fstatImpl(fd, st); }
    // The entry itself, a symbolic link not followed; an empty name asks for the descriptor
    // itself. Asked of the file system every time (statx with AT_STATX_FORCE_SYNC), never
    // answered from what the kernel holds of an earlier answer: after a call that reported a
    // failure, only such answers tell what the call really did. Gives st_ino, st_dev, st_mode,
    // st_nlink and st_size.
    static int fstatAt(int folder, const char *name, struct stat &st)
    {
        return instance().fstatAtImpl(folder, name, st);
    }
    static int fsync(int fd) { return instance().fsyncImpl(fd); }
    // Closes a descriptor that createExclusive gave; a volume may act on the close (a FUSE driver
    // removes the hidden name of an open file removed meanwhile).
    static void close(int fd) { instance().closeImpl(fd); }
    // The longest file name in bytes that the volume holding fd takes (statfs), 0 when unknown.
    static qsizetype nameMax(int fd) { return instance().nameMaxImpl(fd); }

protected:
    OsCalls() = default;

    virtual QByteArray mountInfoImpl() const;
    virtual std::vector<LabelLink> labelLinksImpl() const;
    virtual QByteArray blockFileSystemImpl(dev_t device, const QByteArray &source) const;
    virtual int openFolderImpl(const QByteArray &path) const;
    virtual int createExclusiveImpl(int folder, const char *name) const;
    virtual int renameNoReplaceImpl(int folder, const char *from, const char *to) const;
    virtual int renameImpl(int folder, const char *from, const char *to) const;
    virtual int linkImpl(int folder, const char *from, const char *to) const;
    virtual int unlinkImpl(int folder, const char *name) const;
    virtual int fstatImpl(int fd, struct stat &st) const;
    virtual int fstatAtImpl(int folder, const char *name, struct stat &st) const;
    virtual int fsyncImpl(int fd) const;
    virtual void closeImpl(int fd) const;
    virtual qsizetype nameMaxImpl(int fd) const;

    // The calls in force: the real ones unless a test has put its own in place. The caller keeps
    // ownership; nullptr goes back to the real calls.
    static void setInstance(OsCalls *calls);
    static OsCalls &instance();
};

} // namespace platform
