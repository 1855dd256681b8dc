#pragma once

#include "oscalls.h"

#include <QByteArray>

#include <functional>
#include <map>
#include <sys/sysmacros.h>
#include <vector>

// A folder held in memory that the OS calls act on in place of a real one (the fuzz targets):
// its files by inode, with or without the no-replace flag and links, and a FUSE driver's hidden
// names for an open file removed or renamed over (.fuse_hidden..., removed when it is closed).
struct MemoryFolder
{
    struct File
    {
        QByteArray content;
        int links = 0;
        bool open = false;   // a placeholder the program holds
        bool hidden = false; // under a hidden name, counted without that link
    };

    bool noReplace = true;
    bool links = true;
    bool hidesOpenRemoved = false;
    dev_t device = makedev(0, 99);
    std::map<QByteArray, ino_t> names;
    std::map<QByteArray, ino_t> earlier; // the names before the last call that acted: a stale look's
    std::map<ino_t, File> files;
    std::map<int, ino_t> descriptors; // the open placeholders

    ino_t add(const QByteArray &name, const QByteArray &content);
    // Each gives 0 (a descriptor for create) or the errno, as the calls do.
    int create(const QByteArray &name);
    int rename(const QByteArray &from, const QByteArray &to, bool noReplaceFlag);
    int link(const QByteArray &from, const QByteArray &to);
    int unlink(const QByteArray &name);
    int look(const QByteArray &name, struct stat &st, bool stale) const;
    int lookAt(int fd, struct stat &st) const;
    void close(int fd);
    // What a driver that hides open removed files does before it removes or renames over name;
    // true when it hid it.
    bool hideIfOpen(const QByteArray &name);

private:
    void drop(ino_t inode); // one link less; the file goes with its last link once it is closed
    void fill(ino_t inode, struct stat &st) const;
    int m_nextDescriptor = 1000;
    ino_t m_nextInode = 100;
    int m_hidden = 0;
};

// The OS calls of platform/ as a test wants them: the real calls, except where the test says
// otherwise: a mount table and label links given as data, calls that fail with a chosen errno or
// are carried out and then reported as failed, an action run just before a call (another program
// acting in the middle of a rename), or every call answered as a script says, on a folder held in
// memory. setup() puts one in place, teardown() goes back to the real calls.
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
    void fail(Call call, int err, int times = -1, const QByteArray &name = {}) { add(call, err, times, name, false); }
    // The same, each call carried out before it is reported as failed.
    void lie(Call call, int err, int times = -1, const QByteArray &name = {}) { add(call, err, times, name, true); }
    // Runs action once, just before the next call of this kind (after `skip` calls of it).
    void before(Call call, std::function<void()> action, int skip = 0) { m_before[call] = {skip, std::move(action)}; }
    // The same before the next call of any kind (after `skip` calls).
    void beforeAny(std::function<void()> action, int skip = 0) { m_beforeAny = {skip, std::move(action)}; }
    int count(Call call) const;
    int count() const { return m_total; } // calls of every kind

    // How a call is answered: carried out or not, the errno it reports (0 for none), for a look an
    // answer through the names as they were before the last call that acted (a stale cache), and
    // whether the volume saw the call at all (not where its daemon has gone).
    struct Answer
    {
        bool act = true;
        int err = 0;
        bool stale = false;
        bool reached = true;
    };
    // Every call asks script how it is answered (fail() and lie() then count for nothing), with the
    // name the call acts on and, for a rename or a link, the new name.
    using Script = std::function<Answer(Call, const QByteArray &name, const QByteArray &newName)>;
    void setScript(Script script) { m_script = std::move(script); }
    // The calls act on this folder instead of the real one; a folder opened is a real descriptor
    // of an empty folder that stands for it. nullptr goes back to the real calls.
    void setMemory(MemoryFolder *folder) { m_memory = folder; }
    // The names the calls were given, in order.
    const std::vector<QByteArray> &names() const { return m_names; }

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
    void add(Call call, int err, int times, const QByteArray &name, bool act);
    // Counts the call, runs its pending action, and tells how it is answered.
    Answer intercept(Call call, const QByteArray &name, const QByteArray &other = {}) const;
    // A call of the rename family, on memory or for real, answered as intercept says.
    int changing(Call call, const QByteArray &name, const QByteArray &other, const std::function<int()> &real,
                 const std::function<int()> &inMemory) const;

    struct Failure
    {
        Call call;
        int err;
        int times;
        QByteArray name;
        bool act;
    };

    QByteArray m_mountInfo;
    std::vector<platform::LabelLink> m_labelLinks;
    QByteArray m_blockFileSystem;
    mutable std::vector<Failure> m_failures;
    mutable std::map<Call, std::pair<int, std::function<void()>>> m_before;
    mutable std::pair<int, std::function<void()>> m_beforeAny;
    mutable std::map<Call, int> m_counts;
    mutable int m_total = 0;
    mutable std::vector<QByteArray> m_names;
    Script m_script;
    MemoryFolder *m_memory = nullptr;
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
