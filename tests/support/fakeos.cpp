/*
 * Answers the program's OS calls for tests, from the real system or from a folder in memory. Each
 * faked file call passes through intercept(), which counts it, runs an action waiting for it and
 * decides its answer; the calls that rename, link or unlink then go on through changing(). In
 * memory, names lead to inodes and inodes to files, so several names can share a file and an open
 * file can outlive its names. The mount table, label links and block device type skip intercept()
 * and are faked together once a mount table is set.
 */
#include "fakeos.h"

#include <QFile>
#include <QTemporaryDir>

#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::unique_ptr<FakeOs> installed;

// The real folder whose descriptor stands for a folder in memory. It is empty, as a folder in
// memory holds no folders: what the program asks of the descriptor itself, past the calls faked
// here, finds nothing under any name.
QByteArray standInFolder()
{
    static const QTemporaryDir folder;
    return QFile::encodeName(folder.path());
}

} // namespace

ino_t MemoryFolder::add(const QByteArray &name, const QByteArray &content)
{
    const ino_t inode = m_nextInode++;
    files[inode] = {content, 1};
    names[name] = inode;
    return inode;
}

int MemoryFolder::create(const QByteArray &name)
{
    if (names.count(name))
        return -EEXIST;
    const ino_t inode = add(name, {});
    files[inode].open = true;
    descriptors[m_nextDescriptor] = inode;
    return m_nextDescriptor++;
}

bool MemoryFolder::hideIfOpen(const QByteArray &name)
{
    const auto found = names.find(name);
    if (!hidesOpenRemoved || found == names.end() || !files[found->second].open || files[found->second].hidden)
        return false;
    // Copied first, as erasing the name ends the iterator. The link count stays: the file only
    // changes its name, say from a to .fuse_hidden1.
    const ino_t inode = found->second;
    names.erase(found);
    names[".fuse_hidden" + QByteArray::number(++m_hidden)] = inode;
    files[inode].hidden = true;
    return true;
}

void MemoryFolder::drop(ino_t inode)
{
    File &file = files[inode];
    // An open file stays with no links, so lookAt() still finds it by its descriptor until close()
    // removes it.
    if (--file.links <= 0 && !file.open)
        files.erase(inode);
}

int MemoryFolder::rename(const QByteArray &from, const QByteArray &to, bool noReplaceFlag)
{
    if (noReplaceFlag && !noReplace)
        return EINVAL;
    const auto source = names.find(from);
    if (source == names.end())
        return ENOENT;
    const ino_t inode = source->second;
    const auto target = names.find(to);
    if (target != names.end()) {
        // Tested before the same-file case: without replacing, even a second link to the same file
        // is refused.
        if (noReplaceFlag)
            return EEXIST;
        // Two links to one file: as POSIX has it, rename does nothing and both names stay.
        if (target->second == inode)
            return 0;
        const ino_t replaced = target->second;
        names.erase(target);
        drop(replaced);
    }
    names.erase(from);
    names[to] = inode;
    return 0;
}

int MemoryFolder::link(const QByteArray &from, const QByteArray &to)
{
    if (!links)
        return EPERM;
    const auto source = names.find(from);
    if (source == names.end())
        return ENOENT;
    if (names.count(to))
        return EEXIST;
    names[to] = source->second;
    ++files[source->second].links;
    return 0;
}

int MemoryFolder::unlink(const QByteArray &name)
{
    const auto found = names.find(name);
    if (found == names.end())
        return ENOENT;
    const ino_t inode = found->second;
    names.erase(found);
    drop(inode);
    return 0;
}

void MemoryFolder::fill(ino_t inode, struct stat &st) const
{
    const File &file = files.at(inode);
    st = {};
    st.st_ino = inode;
    st.st_dev = device;
    st.st_mode = S_IFREG | 0644;
    // A hidden file with one link shows 0, as a removed file does, though its hidden name is still
    // listed.
    st.st_nlink = nlink_t(file.links - (file.hidden ? 1 : 0));
    st.st_size = off_t(file.content.size());
}

int MemoryFolder::look(const QByteArray &name, struct stat &st, bool stale) const
{
    // Only the names are stale: a file that has gone since gives ENOENT even through the earlier
    // names.
    const std::map<QByteArray, ino_t> &through = stale ? earlier : names;
    const auto found = through.find(name);
    if (found == through.end() || !files.count(found->second))
        return ENOENT;
    fill(found->second, st);
    return 0;
}

int MemoryFolder::lookAt(int fd, struct stat &st) const
{
    const auto found = descriptors.find(fd);
    if (found == descriptors.end() || !files.count(found->second))
        return EBADF;
    fill(found->second, st);
    return 0;
}

void MemoryFolder::close(int fd)
{
    const auto found = descriptors.find(fd);
    if (found == descriptors.end())
        return;
    const ino_t inode = found->second;
    descriptors.erase(found);
    File &file = files[inode];
    file.open = false;
    if (file.hidden) {
        // The driver removes the hidden name of a file once it is closed.
        for (auto it = names.begin(); it != names.end(); ++it) {
            if (it->second == inode && it->first.startsWith(".fuse_hidden")) {
                names.erase(it);
                // The erased iterator cannot be advanced, and hideIfOpen() gives a file one hidden
                // name at a time.
                break;
            }
        }
        file.hidden = false;
        drop(inode);
    } else if (file.links <= 0) {
        files.erase(inode);
    }
}

FakeOs *FakeOs::setup()
{
    installed.reset(new FakeOs);
    setInstance(installed.get());
    return installed.get();
}

void FakeOs::teardown()
{
    // The real calls come back before the fake is destroyed, so the instance does not point to a
    // deleted object.
    setInstance(nullptr);
    installed.reset();
}

QByteArray FakeOs::mountLine(const QByteArray &mountPoint, const QByteArray &type, dev_t device,
                             const QByteArray &source, const QByteArray &root)
{
    static int id = 100;
    const QByteArray number = QByteArray::number(major(device)) + ':' + QByteArray::number(minor(device));
    QByteArray escaped = mountPoint;
    escaped.replace(' ', "\\040");
    // For a folder /mnt/my disk of type ext4 on device 0:99, the first line made reads: 101 1 0:99
    // / /mnt/my\040disk rw,relatime - ext4 none rw.
    return QByteArray::number(++id) + " 1 " + number + ' ' + root + ' ' + escaped + " rw,relatime - " + type + ' ' +
           source + " rw\n";
}

QByteArray FakeOs::mountLineFor(const QByteArray &folder, const QByteArray &type)
{
    // The real stat(), not the faked call, so the line carries the device number that real calls
    // report and no count or action is used up.
    struct stat st = {};
    ::stat(folder.constData(), &st);
    return mountLine(folder, type, st.st_dev);
}

void FakeOs::add(Call call, int err, int times, const QByteArray &name, bool act)
{
    m_failures.push_back({call, err, times, name, act});
}

int FakeOs::count(Call call) const
{
    const auto found = m_counts.find(call);
    return found == m_counts.end() ? 0 : found->second;
}

FakeOs::Answer FakeOs::intercept(Call call, const QByteArray &name, const QByteArray &other) const
{
    ++m_counts[call];
    for (const QByteArray &named : {name, other}) {
        if (!named.isEmpty())
            m_names.push_back(named);
    }
    // A skip of 2 lets two calls pass and runs the action before the third.
    if (m_beforeAny.second && m_beforeAny.first-- == 0) {
        // Taken out before it runs, so the action may make OS calls or set the next action itself
        // without being run again.
        const std::function<void()> run = std::move(m_beforeAny.second);
        m_beforeAny.second = nullptr;
        run();
    }
    ++m_total;
    const auto action = m_before.find(call);
    if (action != m_before.end() && action->second.first-- == 0) {
        const std::function<void()> run = std::move(action->second.second);
        m_before.erase(action);
        run();
    }
    if (m_script)
        return m_script(call, name, other);
    for (Failure &failure : m_failures) {
        // A rename is named by its new name.
        const QByteArray &named = other.isNull() ? name : other;
        // Entries are tried in the order they were added. One with 0 times left is passed over, so
        // the next that fits applies; one with -1 is never used up.
        if (failure.call != call || failure.times == 0 || (!failure.name.isEmpty() && failure.name != named))
            continue;
        if (failure.times > 0)
            --failure.times;
        return {failure.act, failure.err};
    }
    return {};
}

int FakeOs::changing(Call call, const QByteArray &name, const QByteArray &other, const std::function<int()> &real,
                     const std::function<int()> &inMemory) const
{
    const Answer answer = intercept(call, name, other);
    if (!answer.reached)
        return answer.err;
    if (m_memory) {
        // The driver hides an open file in place of removing it, and before renaming over it goes
        // to the file system, which may then fail.
        if (call == Call::Unlink && m_memory->hideIfOpen(name))
            return answer.err;
        // The open target moves to a hidden name and leaves its own name free; RenameNoReplace
        // never replaces a target and needs none of this.
        if (call == Call::Rename)
            m_memory->hideIfOpen(other);
    }
    if (!answer.act)
        return answer.err;
    // Only a call that acts renews the earlier names, so a stale look stays one change behind. A
    // name hidden just above is already in them.
    if (m_memory)
        m_memory->earlier = m_memory->names;
    const int err = m_memory ? inMemory() : real();
    // A failure of the call itself wins over the one the test asked to report.
    return err != 0 ? err : answer.err;
}

QByteArray FakeOs::mountInfoImpl() const
{
    return m_mountInfo.isNull() ? OsCalls::mountInfoImpl() : m_mountInfo;
}

std::vector<platform::LabelLink> FakeOs::labelLinksImpl() const
{
    return m_mountInfo.isNull() ? OsCalls::labelLinksImpl() : m_labelLinks;
}

QByteArray FakeOs::blockFileSystemImpl(dev_t device, const QByteArray &source) const
{
    return m_mountInfo.isNull() ? OsCalls::blockFileSystemImpl(device, source) : m_blockFileSystem;
}

int FakeOs::openFolderImpl(const QByteArray &path) const
{
    const Answer answer = intercept(Call::OpenFolder, path);
    if (answer.err)
        return -answer.err;
    return OsCalls::openFolderImpl(m_memory ? standInFolder() : path);
}

int FakeOs::createExclusiveImpl(int folder, const char *name) const
{
    const Answer answer = intercept(Call::CreateExclusive, name);
    // Failures come back as negative errno values, since the result is otherwise a descriptor; an
    // answer that does not act must therefore carry an errno.
    if (!answer.reached || !answer.act)
        return -answer.err;
    if (m_memory)
        m_memory->earlier = m_memory->names;
    const int fd = m_memory ? m_memory->create(name) : OsCalls::createExclusiveImpl(folder, name);
    if (fd < 0 || answer.err == 0)
        return fd;
    // Made, then reported as failed: the descriptor is not the program's to close.
    if (m_memory)
        m_memory->close(fd);
    else
        ::close(fd);
    return -answer.err;
}

int FakeOs::renameNoReplaceImpl(int folder, const char *from, const char *to) const
{
    return changing(
        Call::RenameNoReplace, from, to, [&] { return OsCalls::renameNoReplaceImpl(folder, from, to); },
        [&] { return m_memory->rename(from, to, true); });
}

int FakeOs::renameImpl(int folder, const char *from, const char *to) const
{
    return changing(
        Call::Rename, from, to, [&] { return OsCalls::renameImpl(folder, from, to); },
        [&] { return m_memory->rename(from, to, false); });
}

int FakeOs::linkImpl(int folder, const char *from, const char *to) const
{
    return changing(
        Call::Link, from, to, [&] { return OsCalls::linkImpl(folder, from, to); },
        [&] { return m_memory->link(from, to); });
}

int FakeOs::unlinkImpl(int folder, const char *name) const
{
    return changing(
        Call::Unlink, name, {}, [&] { return OsCalls::unlinkImpl(folder, name); },
        [&] { return m_memory->unlink(name); });
}

int FakeOs::fstatImpl(int fd, struct stat &st) const
{
    const Answer answer = intercept(Call::Fstat, {});
    if (answer.err)
        return answer.err;
    if (!m_memory)
        return OsCalls::fstatImpl(fd, st);
    // Whatever descriptor is given, it is shown as a folder on the memory device, the same device
    // fill() gives its files. Open files are looked at through fstatAtImpl() instead.
    st = {};
    st.st_dev = m_memory->device;
    st.st_mode = S_IFDIR | 0755;
    st.st_nlink = 2;
    return 0;
}

int FakeOs::fstatAtImpl(int folder, const char *name, struct stat &st) const
{
    const Answer answer = intercept(Call::FstatAt, name);
    if (answer.err)
        return answer.err;
    if (!m_memory)
        return OsCalls::fstatAtImpl(folder, name, st);
    // An empty name asks about the descriptor itself, which a stale name cache does not affect.
    return *name ? m_memory->look(name, st, answer.stale) : m_memory->lookAt(folder, st);
}

int FakeOs::fsyncImpl(int fd) const
{
    const Answer answer = intercept(Call::Fsync, {});
    if (answer.err)
        return answer.err;
    return m_memory ? 0 : OsCalls::fsyncImpl(fd);
}

void FakeOs::closeImpl(int fd) const
{
    const Answer answer = intercept(Call::Close, {});
    if (m_memory) {
        // Closing reports nothing, so the errno is ignored. When the daemon has gone, the file
        // stays open and keeps its hidden name.
        if (answer.reached)
            m_memory->close(fd);
        return;
    }
    OsCalls::closeImpl(fd);
}
