#include "fakeos.h"

#include <memory>
#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace {

std::unique_ptr<FakeOs> installed;

} // namespace

FakeOs *FakeOs::setup()
{
    installed.reset(new FakeOs);
    setInstance(installed.get());
    return installed.get();
}

void FakeOs::teardown()
{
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
    return QByteArray::number(++id) + " 1 " + number + ' ' + root + ' ' + escaped + " rw,relatime - " + type + ' ' +
           source + " rw\n";
}

QByteArray FakeOs::mountLineFor(const QByteArray &folder, const QByteArray &type)
{
    struct stat st = {};
    ::stat(folder.constData(), &st);
    return mountLine(folder, type, st.st_dev);
}

void FakeOs::fail(Call call, int err, int times, const QByteArray &name)
{
    m_failures.push_back({call, err, times, name});
}

int FakeOs::count(Call call) const
{
    const auto found = m_counts.find(call);
    return found == m_counts.end() ? 0 : found->second;
}

int FakeOs::intercept(Call call, const QByteArray &name) const
{
    ++m_counts[call];
    if (m_beforeAny.second && m_beforeAny.first-- == 0) {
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
    for (Failure &failure : m_failures) {
        if (failure.call != call || failure.times == 0 || (!failure.name.isEmpty() && failure.name != name))
            continue;
        if (failure.times > 0)
            --failure.times;
        return failure.err;
    }
    return 0;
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
    if (const int err = intercept(Call::OpenFolder, path))
        return -err;
    return OsCalls::openFolderImpl(path);
}

int FakeOs::createExclusiveImpl(int folder, const char *name) const
{
    if (const int err = intercept(Call::CreateExclusive, name))
        return -err;
    return OsCalls::createExclusiveImpl(folder, name);
}

int FakeOs::renameNoReplaceImpl(int folder, const char *from, const char *to) const
{
    if (const int err = intercept(Call::RenameNoReplace, to))
        return err;
    return OsCalls::renameNoReplaceImpl(folder, from, to);
}

int FakeOs::renameImpl(int folder, const char *from, const char *to) const
{
    if (const int err = intercept(Call::Rename, to))
        return err;
    return OsCalls::renameImpl(folder, from, to);
}

int FakeOs::linkImpl(int folder, const char *from, const char *to) const
{
    if (const int err = intercept(Call::Link, to))
        return err;
    return OsCalls::linkImpl(folder, from, to);
}

int FakeOs::unlinkImpl(int folder, const char *name) const
{
    if (const int err = intercept(Call::Unlink, name))
        return err;
    return OsCalls::unlinkImpl(folder, name);
}

int FakeOs::fstatImpl(int fd, struct stat &st) const
{
    if (const int err = intercept(Call::Fstat, {}))
        return err;
    return OsCalls::fstatImpl(fd, st);
}

int FakeOs::fstatAtImpl(int folder, const char *name, struct stat &st) const
{
    if (const int err = intercept(Call::FstatAt, name))
        return err;
    return OsCalls::fstatAtImpl(folder, name, st);
}

int FakeOs::fsyncImpl(int fd) const
{
    if (const int err = intercept(Call::Fsync, {}))
        return err;
    return OsCalls::fsyncImpl(fd);
}

void FakeOs::closeImpl(int fd) const
{
    intercept(Call::Close, {});
    OsCalls::closeImpl(fd);
}
