/*
 * Runs a FUSE server as a child process and judges its mount from outside: a folder that is
 * mounted on reports another device number than it did before. start() ends an earlier server,
 * notes the device, launches the program and polls until the number changes or the process ends.
 * stop() acts only after a start() that succeeded, and detaches whatever the ended server left
 * mounted.
 */
#include "fusemount.h"

#include <QFile>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

namespace {

dev_t deviceOf(const QByteArray &path)
{
    struct stat st = {};
    return ::stat(path.constData(), &st) == 0 ? st.st_dev : dev_t(-1);
}

} // namespace

QString FuseMount::start(const QString &program, const QStringList &arguments, const QByteArray &mountPoint)
{
    stop();
    m_mountPoint = mountPoint;
    const dev_t before = deviceOf(mountPoint);
    m_server.setProcessChannelMode(QProcess::SeparateChannels);
    m_server.start(program, arguments);
    // Mounted once the folder is on a device of its own; a server that ends says why it could not.
    const auto mounted = [&] {
        const dev_t now = deviceOf(mountPoint);
        // A failed stat gives dev_t(-1), which also differs from a valid earlier device, so it is
        // ruled out separately.
        return now != before && now != dev_t(-1);
    };
    const bool settled = QTest::qWaitFor([&] { return mounted() || m_server.state() == QProcess::NotRunning; }, 30000);
    // The wait also ends when the server exits, so being settled does not yet mean being mounted.
    if (!settled || !mounted()) {
        const QString why = QString::fromLocal8Bit(m_server.readAllStandardError()).trimmed();
        m_server.kill();
        m_server.waitForFinished();
        return QStringLiteral("the volume cannot be mounted here: ") + why;
    }
    m_mounted = true;
    return {};
}

void FuseMount::stop()
{
    if (!m_mounted)
        return;
    m_mounted = false;
    // The server unmounts as it ends; one that has died already leaves a dead mount behind.
    m_server.terminate();
    if (!m_server.waitForFinished(30000)) {
        m_server.kill();
        m_server.waitForFinished();
    }
    // For /tmp/a/vol this is /tmp/a. Equal devices mean the unmount has happened; a dead mount
    // whose stat fails gives dev_t(-1), which differs from the parent's device and so is detached
    // too.
    const QByteArray above = m_mountPoint.left(m_mountPoint.lastIndexOf('/'));
    if (deviceOf(m_mountPoint) != deviceOf(above))
        QProcess::execute(QStringLiteral("fusermount3"), {QStringLiteral("-uz"), QFile::decodeName(m_mountPoint)});
}

bool FuseMount::isServing() const
{
    struct stat st;
    return m_mounted && m_server.state() == QProcess::Running && ::stat(m_mountPoint.constData(), &st) == 0;
}

void FuseMount::kill()
{
    if (m_server.state() == QProcess::NotRunning)
        return;
    // m_mounted stays set, so that a later stop() still detaches the dead mount.
    m_server.kill();
    m_server.waitForFinished();
}

QString fuseUnusable(bool built)
{
    if (!built)
        return QStringLiteral(
            "the test's volume is not built: libfuse3-dev is missing (tools/install-deps installs it)");
    if (::access("/dev/fuse", R_OK | W_OK) != 0)
        return QStringLiteral("no /dev/fuse that this user may use on this machine");
    return {};
}
