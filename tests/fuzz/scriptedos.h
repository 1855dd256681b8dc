#pragma once

#include "oscalls.h"

#include <QByteArray>

#include <cerrno>
#include <fcntl.h>
#include <sys/sysmacros.h>
#include <vector>

// The OS as a fuzz target wants it: a mount table and label links given as data, and a rename
// family that records the names it is asked for and changes nothing (every name is taken).
// Opening a folder gives a real descriptor of "/", which the caller closes as usual.
class ScriptedOs : public platform::OsCalls
{
public:
    ScriptedOs() { setInstance(this); }
    ~ScriptedOs() override { setInstance(nullptr); }

    QByteArray mountInfo;
    std::vector<platform::LabelLink> labelLinks;
    dev_t device = 0;                      // of every descriptor
    mutable std::vector<QByteArray> asked; // the names the rename family was given, in order

protected:
    QByteArray mountInfoImpl() const override { return mountInfo; }
    std::vector<platform::LabelLink> labelLinksImpl() const override { return labelLinks; }
    QByteArray blockFileSystemImpl(dev_t, const QByteArray &) const override { return "exfat"; }
    int openFolderImpl(const QByteArray &) const override
    {
        const int fd = ::open("/", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        return fd >= 0 ? fd : -errno;
    }
    int createExclusiveImpl(int, const char *name) const override { return -taken(name); }
    int renameNoReplaceImpl(int, const char *from, const char *to) const override { return taken(from, to); }
    int renameImpl(int, const char *from, const char *to) const override { return taken(from, to); }
    int linkImpl(int, const char *from, const char *to) const override { return taken(from, to); }
    int unlinkImpl(int, const char *name) const override { return taken(name); }
    int fstatImpl(int, struct stat &st) const override
    {
        st = {};
        st.st_dev = device;
        st.st_nlink = 1;
        return 0;
    }
    int fstatAtImpl(int, const char *, struct stat &) const override { return ENOENT; }
    int fsyncImpl(int) const override { return 0; }

private:
    int taken(const char *name, const char *other = nullptr) const
    {
        asked.push_back(name);
        if (other)
            asked.push_back(other);
        return EEXIST;
    }
};
