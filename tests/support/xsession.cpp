/*
 * Starts the programs of a private X desktop one after another, each step waiting until the
 * program before it is ready, and stops them again. XSession publishes the display and bus
 * addresses through this process's environment, from which later children and the application read
 * them. CpuLoad is separate: it runs copies of the current executable, which spinIfAsked()
 * recognises by their single argument and keeps in a busy loop.
 */
#include "xsession.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QStandardPaths>
#include <QThread>

#include <chrono>
#include <csignal>
#include <cstring>
#include <sys/prctl.h>
#include <unistd.h>

namespace {

QString output(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(10000);
    return QString::fromLocal8Bit(process.readAllStandardOutput());
}

// The first line a process prints, within ten seconds.
QByteArray firstLine(QProcess &process)
{
    QByteArray line;
    // One deadline covers all the reads, so output arriving in pieces cannot stretch the wait. A
    // line without its newline counts as no line, and whatever follows the first newline is
    // dropped.
    const QDeadlineTimer deadline(10000);
    while (!line.contains('\n') && process.waitForReadyRead(int(deadline.remainingTime())))
        line += process.readAllStandardOutput();
    return line.contains('\n') ? line.left(line.indexOf('\n')).trimmed() : QByteArray();
}

constexpr char SpinArgument[] = "--spin-for-load";
constexpr auto SpinAtMost = std::chrono::minutes(5);

} // namespace

QString XSession::start()
{
    QString reason;
    for (int attempt = 0; attempt < 3; ++attempt) {
        reason = startOnce();
        if (reason.isEmpty())
            break;
        // A failed attempt may leave some of the programs running, and the same QProcess objects
        // are started again in the next one. After three failures the last reason is returned.
        stop();
    }
    return reason;
}

QString XSession::startOnce()
{
    // The modifier runs in the child before the program is executed, and the setting survives
    // that. The kernel then signals the child when its parent dies, even if no destructor runs.
    for (QProcess *process : {&m_xvfb, &m_openbox, &m_bus})
        process->setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGTERM); });
    QStringList programs{QStringLiteral("Xvfb")};
    if (m_options.windowManager)
        programs << QStringLiteral("openbox") << QStringLiteral("xprop") << QStringLiteral("xwininfo");
    if (m_options.sessionBus)
        programs << QStringLiteral("dbus-daemon");
    for (const QString &program : programs) {
        if (QStandardPaths::findExecutable(program).isEmpty())
            return QStringLiteral("%1 is not installed (tools/install-deps installs it)").arg(program);
    }
    m_xvfb.start(QStringLiteral("Xvfb"),
                 QStringList{QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                             QStringLiteral("0"),
                             QStringLiteral("%1x%2x24").arg(m_options.screen.width()).arg(m_options.screen.height()),
                             QStringLiteral("-nolisten"), QStringLiteral("tcp")} +
                     m_options.serverArguments);
    const QByteArray number = firstLine(m_xvfb);
    if (number.isEmpty())
        return QStringLiteral("Xvfb did not start: %1").arg(QString::fromLocal8Bit(m_xvfb.readAllStandardError()));
    const QString display = QLatin1Char(':') + QString::fromLatin1(number);
    // Set before the bus and openbox start, since both inherit this environment, as does each
    // xprop call below.
    qputenv("DISPLAY", display.toLatin1());

    if (m_options.sessionBus) {
        m_bus.start(QStringLiteral("dbus-daemon"),
                    {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
        const QByteArray address = firstLine(m_bus);
        if (address.isEmpty())
            return QStringLiteral("the session bus did not start");
        qputenv("DBUS_SESSION_BUS_ADDRESS", address);
        // An inherited value would lead accessibility clients to another session's bus instead of
        // the one just started.
        qunsetenv("AT_SPI_BUS_ADDRESS");
    }

    if (m_options.windowManager) {
        m_openbox.setStandardOutputFile(QProcess::nullDevice());
        m_openbox.setStandardErrorFile(QProcess::nullDevice());
        m_openbox.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
        const QDeadlineTimer managed(10000);
        // A window manager sets this property on the root window once it has taken over, so
        // openbox is polled for readiness here rather than just for being alive.
        while (!output(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")})
                    .contains(QLatin1String("window id"))) {
            if (managed.hasExpired() || m_openbox.state() == QProcess::NotRunning)
                return QStringLiteral("openbox did not start on %1").arg(display);
        }
    }
    return {};
}

void XSession::stop()
{
    // The clients go before the X server they are connected to. A process that ignores terminate()
    // for five seconds is killed, then waited for.
    for (QProcess *process : {&m_openbox, &m_bus, &m_xvfb}) {
        if (process->state() == QProcess::NotRunning)
            continue;
        process->terminate();
        if (!process->waitForFinished(5000))
            process->kill();
        process->waitForFinished();
    }
}

CpuLoad::CpuLoad()
{
    for (int core = 0; core < QThread::idealThreadCount(); ++core) {
        auto spinner = std::make_unique<QProcess>();
        spinner->setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGKILL); });
        spinner->start(QCoreApplication::applicationFilePath(), {QLatin1String(SpinArgument)});
        spinner->waitForStarted();
        m_spinners.push_back(std::move(spinner));
    }
}

CpuLoad::~CpuLoad()
{
    // All are killed before the first wait, so the load ends at once rather than one core at a
    // time.
    for (const auto &spinner : m_spinners)
        spinner->kill();
    for (const auto &spinner : m_spinners)
        spinner->waitForFinished();
}

bool CpuLoad::spinIfAsked(int argc, char *argv[])
{
    if (argc != 2 || std::strcmp(argv[1], SpinArgument) != 0)
        return false;
    const auto end = std::chrono::steady_clock::now() + SpinAtMost;
    // When the parent dies the process gets a new one, so a changed getppid() ends the loop before
    // the time limit.
    const pid_t parent = getppid();
    while (std::chrono::steady_clock::now() < end && getppid() == parent) {
    }
    return true;
}
