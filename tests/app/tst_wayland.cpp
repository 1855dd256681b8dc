// The program on a Wayland session, under weston's headless back end started here: on XWayland
// where there is one, natively where there is none, saying nothing either way.
#include "warnings.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

namespace {

constexpr char X11Sockets[] = "/tmp/.X11-unix";

// A session's message bus, as every desktop session has one: Qt asks it for the desktop's
// settings, and says so where there is none.
class SessionBus
{
public:
    SessionBus()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty())
            return;
        m_daemon.start(QStringLiteral("dbus-daemon"),
                       {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
        QDeadlineTimer deadline(10 * 1000);
        while (!deadline.hasExpired() && m_daemon.state() != QProcess::NotRunning && !m_daemon.canReadLine())
            m_daemon.waitForReadyRead(100);
        m_address = QString::fromLocal8Bit(m_daemon.readLine()).trimmed();
    }
    ~SessionBus()
    {
        m_daemon.kill();
        m_daemon.waitForFinished();
    }
    QString address() const { return m_address; }

private:
    QProcess m_daemon;
    QString m_address;
};

// One weston for this test alone: its Wayland socket in a private runtime folder and, with
// XWayland, the X display that weston picks free.
class Compositor
{
public:
    explicit Compositor(bool xwayland) : m_xwayland(xwayland) {}
    ~Compositor()
    {
        m_weston.terminate();
        if (!m_weston.waitForFinished(5000)) {
            m_weston.kill();
            m_weston.waitForFinished();
        }
    }

    // Empty when weston is up, else why not.
    QString start()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("weston")).isEmpty())
            return QStringLiteral("weston is not installed (package weston)");
        if (m_xwayland && QStandardPaths::findExecutable(QStringLiteral("Xwayland")).isEmpty())
            return QStringLiteral("Xwayland is not installed (package xwayland)");
        if (!m_runtime.isValid())
            return QStringLiteral("no runtime folder");
        // Where a desktop session's X servers put their sockets, made at the system's start.
        if (m_xwayland && !QFileInfo::exists(QLatin1String(X11Sockets)) &&
            (::mkdir(X11Sockets, 01777) != 0 || ::chmod(X11Sockets, 01777) != 0))
            return QStringLiteral("cannot make %1 for XWayland's socket").arg(QLatin1String(X11Sockets));
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET"})
            environment.remove(QLatin1String(name));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime.path());
        m_weston.setProcessEnvironment(environment);
        m_weston.setProcessChannelMode(QProcess::MergedChannels);
        QStringList arguments = {QStringLiteral("--backend=headless-backend.so"),
                                 QStringLiteral("--socket=") + socket(), QStringLiteral("--idle-time=0")};
        if (m_xwayland)
            arguments.append(QStringLiteral("--xwayland"));
        m_weston.start(QStringLiteral("weston"), arguments);
        const QRegularExpression listening(QStringLiteral("xserver listening on display (:\\d+)"));
        QDeadlineTimer deadline(30 * 1000);
        while (!deadline.hasExpired() && m_weston.state() != QProcess::NotRunning) {
            m_weston.waitForReadyRead(100);
            m_log += m_weston.readAll();
            const bool socketThere = QFile::exists(m_runtime.filePath(socket()));
            if (m_xwayland) {
                const QRegularExpressionMatch match = listening.match(QString::fromLocal8Bit(m_log));
                if (socketThere && match.hasMatch()) {
                    m_display = match.captured(1);
                    return QString();
                }
            } else if (socketThere) {
                return QString();
            }
        }
        return QStringLiteral("weston did not start: ") + QString::fromLocal8Bit(m_log).right(600);
    }

    QString socket() const { return QStringLiteral("tallyo-test-wayland-%1").arg(QCoreApplication::applicationPid()); }
    QString runtime() const { return m_runtime.path(); }
    QString display() const { return m_display; }

private:
    bool m_xwayland;
    QTemporaryDir m_runtime; // made 0700, as a runtime folder must be
    QProcess m_weston;
    QByteArray m_log;
    QString m_display;
};

// A line that WAYLAND_DEBUG writes: a time stamp, then a request or an event.
const QRegularExpression ProtocolLine(QStringLiteral("^\\[\\s*\\d+\\.\\d+\\]"));

} // namespace

class TestWayland : public QObject
{
    Q_OBJECT

private slots:
    void init() { failOnUnexpectedWarnings(); }
    void startsSilentlyOnItsDisplay_data();
    void startsSilentlyOnItsDisplay();
};

void TestWayland::startsSilentlyOnItsDisplay_data()
{
    QTest::addColumn<bool>("xwayland");     // weston with XWayland
    QTest::addColumn<QStringList>("given"); // the session's variables: NAME=value, DISPLAY={x} for XWayland's
    QTest::addColumn<bool>("onX");          // runs on X; else natively on Wayland

    const QString wayland = QStringLiteral("XDG_SESSION_TYPE=wayland");
    const QString x = QStringLiteral("DISPLAY={x}");
    QTest::newRow("XWayland") << true << QStringList{wayland, x} << true;
    QTest::newRow("XWayland on GNOME") << true << QStringList{wayland, x, QStringLiteral("XDG_CURRENT_DESKTOP=GNOME")}
                                       << true;
    QTest::newRow("XWayland, no session type") << true << QStringList{x} << true;
    QTest::newRow("XWayland, the user chose Wayland")
        << true << QStringList{wayland, x, QStringLiteral("QT_QPA_PLATFORM=wayland")} << false;
    QTest::newRow("Wayland alone") << false << QStringList{wayland} << false;
    QTest::newRow("Wayland alone, DISPLAY names no server")
        << false << QStringList{wayland, QStringLiteral("DISPLAY=:9999")} << false;
}

void TestWayland::startsSilentlyOnItsDisplay()
{
    QFETCH(bool, xwayland);
    QFETCH(QStringList, given);
    QFETCH(bool, onX);

    Compositor weston(xwayland);
    const QString problem = weston.start();
    if (!problem.isEmpty())
        QSKIP(qPrintable(problem));

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY", "XDG_SESSION_TYPE", "XDG_CURRENT_DESKTOP",
                             "XDG_SESSION_DESKTOP", "QT_QPA_PLATFORMTHEME"})
        environment.remove(QLatin1String(name));
    environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    const SessionBus bus;
    if (!bus.address().isEmpty())
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus.address());
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), weston.runtime());
    environment.insert(QStringLiteral("WAYLAND_DISPLAY"), weston.socket());
    for (const QString &variable : given) {
        environment.insert(variable.section(QLatin1Char('='), 0, 0),
                           variable.section(QLatin1Char('='), 1).replace(QLatin1String("{x}"), weston.display()));
    }
    // What the program asks of the compositor, to see its windows there.
    environment.insert(QStringLiteral("WAYLAND_DEBUG"), QStringLiteral("client"));

    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(TALLYO_PROGRAM), {});
    QVERIFY(program.waitForStarted());
    QByteArray said;
    const auto mainWindowShown = [&] {
        said += program.readAllStandardError();
        if (said.contains("set_title(\"Tallyo 1.3\")"))
            return true;
        if (weston.display().isEmpty())
            return false;
        QProcess tree;
        tree.start(QStringLiteral("xwininfo"),
                   {QStringLiteral("-display"), weston.display(), QStringLiteral("-root"), QStringLiteral("-tree")});
        return tree.waitForFinished(10 * 1000) && tree.readAllStandardOutput().contains("\"Tallyo 1.3\"");
    };
    QTRY_VERIFY_WITH_TIMEOUT(mainWindowShown() || program.state() == QProcess::NotRunning, 60 * 1000);
    QFile maps(QStringLiteral("/proc/%1/maps").arg(program.processId()));
    const QByteArray loaded = maps.open(QIODevice::ReadOnly) ? maps.readAll() : QByteArray();
    const bool running = program.state() == QProcess::Running;
    program.kill();
    program.waitForFinished();
    said += program.readAllStandardError();
    QVERIFY2(running, said.constData());

    // The display's plugins, by the start of their names: Qt versions name the Wayland one apart.
    QCOMPARE(loaded.contains("/platforms/libqxcb"), onX);
    QCOMPARE(loaded.contains("/platforms/libqwayland"), !onX);
    // Nothing said: the lines of the protocol aside, standard error stays empty.
    QStringList messages;
    for (const QByteArray &line : said.split('\n')) {
        if (!line.isEmpty() && !ProtocolLine.match(QString::fromUtf8(line)).hasMatch())
            messages.append(QString::fromUtf8(line));
    }
    QVERIFY2(messages.isEmpty(), qPrintable(messages.join(QLatin1Char('\n'))));

    // On Wayland every window tells the compositor that it has one size, so that none is offered
    // to be maximised where the compositor or Qt's title bar asks for that.
    if (!onX) {
        QHash<QString, QString> minimum, maximum;
        // Newer libwayland writes an object as interface#id, older as interface@id.
        const QRegularExpression size(QStringLiteral("(xdg_toplevel[@#]\\d+)\\.set_(min|max)_size\\((\\d+, \\d+)\\)"));
        for (auto it = size.globalMatch(QString::fromUtf8(said)); it.hasNext();) {
            const QRegularExpressionMatch match = it.next();
            (match.captured(2) == QLatin1String("min") ? minimum : maximum)[match.captured(1)] = match.captured(3);
        }
        QCOMPARE(minimum.size(), 2); // the splash and the main window
        for (auto it = minimum.constBegin(); it != minimum.constEnd(); ++it)
            QVERIFY2(maximum.value(it.key()) == it.value(), qPrintable(it.key() + QStringLiteral(": ") + it.value()));
    }
}

QTEST_GUILESS_MAIN(TestWayland)
#include "tst_wayland.moc"
