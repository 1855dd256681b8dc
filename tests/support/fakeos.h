#pragma once

#include "oscalls.h"

#include <QByteArray>

#include <functional>
#include <map>
#include <vector>

// The OS calls of platform/ as a test wants them: the real calls, except where the test says
// otherwise: a mount table and label links given as data, calls that fail with a chosen errno,
// and an action run just before a call (another program acting in the middle of a rename).
// setup() puts one in place, teardown() goes back to the real calls.
class FakeOs : public platform::OsCalls
{
public:
    enum class Call {
        OpenFolder,
        CreateExclusive,
        RenameNoReplace,
        Rename,
        Link,
        Unlink,
        Fstat,
        FstatAt,
        Fsync,
        Close
    };

    static FakeOs *setup();
    static void teardown();

    // The mount table in the format of /proc/self/mountinfo; mountLine() writes one line.
    void setMountInfo(const QByteArray &text) { m_mountInfo = text; }
    static QByteArray mountLine(const QByteArray &mountPoint, const QByteArray &type, dev_t device = 0,
                                const QByteArray &source = "none", const QByteArray &root = "/");
    // A line that makes the file system holding folder (a real one) of the given type.
    static QByteArray mountLineFor(const QByteArray &folder, const QByteArray &type);
    void setLabelLinks(std::vector<platform::LabelLink> links) { m_labelLinks = std::move(links); }
    // What every block device holds, as blockFileSystem() tells it.
    void setBlockFileSystem(const QByteArray &type) { m_blockFileSystem = type; }

    // The next `times` calls of this kind fail with err (-1: every one from now on); with a name,
    // only the calls on that name (the path for OpenFolder, the new name for a rename).
    void fail(Call call, int err, int times = -1, const QByteArray &name = {});
    // Runs action once, just before the next call of this kind (after `skip` calls of it).
    void before(Call call, std::function<void()> action, int skip = 0) { m_before[call] = {skip, std::move(action)}; }
    // The same before the next call of any kind (after `skip` calls).
    void beforeAny(std::function<void()> action, int skip = 0) { m_beforeAny = {skip, std::move(action)}; }
    int count(Call call) const;
    int count() const { return m_total; } // calls of every kind

protected:
    QByteArray mountInfoImpl() const override;
    std::vector<platform::LabelLink> labelLinksImpl() const override;
    QByteArray blockFileSystemImpl(dev_t device, const QByteArray &source) const override;
    int openFolderImpl(const QByteArray &path) const override;
    int createExclusiveImpl(int folder, const char *name) const override;
    int renameNoReplaceImpl(int folder, const char *from, const char *to) const override;
    int renameImpl(int folder, const char *from, const char *to) const override;
    int linkImpl(int folder, const char *from, const char *to) const override;
    int unlinkImpl(int folder, const char *name) const override;
    int fstatImpl(int fd, struct stat &st) const override;
    int fstatAtImpl(int folder, const char *name, struct stat &st) const override;
    int fsyncImpl(int fd) const override;
    void closeImpl(int fd) const override;

private:
    FakeOs() = default;
    // Counts the call, runs its pending action, and gives the errno it is to fail with, or 0.
    int intercept(Call call, const QByteArray &name) const;

    struct Failure
    {
        Call call;
        int err;
        int times;
        QByteArray name;
    };

    QByteArray m_mountInfo;
    std::vector<platform::LabelLink> m_labelLinks;
    QByteArray m_blockFileSystem;
    mutable std::vector<Failure> m_failures;
    mutable std::map<Call, std::pair<int, std::function<void()>>> m_before;
    mutable std::map<Call, int> m_counts;
    mutable std::pair<int, std::function<void()>> m_beforeAny;
    mutable int m_total = 0;
};

// A FakeOs for the length of one test function (teardown even when a check fails early).
class FakeOsScope
{
public:
    FakeOsScope() : m_fake(FakeOs::setup()) {}
    ~FakeOsScope() { FakeOs::teardown(); }
    FakeOsScope(const FakeOsScope &) = delete;
    FakeOsScope &operator=(const FakeOsScope &) = delete;
    FakeOs *operator->() const { return m_fake; }

private:
    FakeOs *m_fake;
};
