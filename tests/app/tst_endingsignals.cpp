// A logout (SIGTERM), a closed terminal (SIGHUP) or Ctrl+C (SIGINT): the program ends as QUIT
// does; during a run the rename in hand finishes, the run goes no further, nothing of the
// program's own stays on the volume, and the program ends once the run has been handled, by the
// signal, so that whoever started it sees it was ended.
#include "mainwindowtest.h"

#include "dirlist.h"
#include "endingsignalwatch.h"
#include "extension.h"
#include "form1.h"
#include "lyingvolume.h"
#include "renamerun.h"
#include "tempfolder.h"
#include "uidriver.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <csignal>
#include <memory>
#include <unistd.h>

#ifndef TALLYO_LYINGFS
#define TALLYO_LYINGFS ""
#endif

using Files = std::map<QByteArray, QByteArray>;

class TestEndingSignals : public MainWindowTest
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase() { m_volume.unmount(); }
    void duringARun();
    void outsideARun_data();
    void outsideARun();
    void programEndsByTheSignal_data();
    void programEndsByTheSignal();
    void ignoredFromTheStartStaysIgnored();
    void beforeTheEventLoop();

private:
    LyingVolume m_volume;
    QString m_skip;
};

void TestEndingSignals::initTestCase()
{
    QVERIFY(QDir::setCurrent(QDir::tempPath()));
    m_skip = m_volume.mount(TALLYO_LYINGFS);
}

void TestEndingSignals::duringARun()
{
    if (!m_skip.isEmpty())
        QSKIP(qPrintable(m_skip));
    EndingSignalWatch watch;
    watch.setMainWindow(m_form);
    QSignalSpy ended(&watch, &EndingSignalWatch::endAsked);
    const Files three{{"f1.TXT", "one"}, {"f2.TXT", "two"}, {"f3.TXT", "three"}};
    QVERIFY(!m_form->Dir1->setPath(m_volume.makeCase(three)).failed());
    // A camera card's driver: each file goes onto a placeholder; the renames wait at the gate.
    m_volume.setControls({QStringLiteral("no-noreplace="), QStringLiteral("no-links="), QStringLiteral("gate=")});
    UiDriver::pressAndRelease(m_form->Accept, Qt::ShiftModifier);
    QTest::mouseClick(m_form->Renomear, Qt::LeftButton);
    QPointer<Extension> dialog = m_form->extensionDialog();
    QVERIFY(dialog && QTest::qWaitForWindowExposed(dialog));

    // The signal comes while the first file's rename waits, its placeholder standing; the gate
    // opens once the signal has been taken.
    const QByteArray placeholder = m_volume.caseBacking() + "/UNTITLED0001.TXT";
    bool signalled = false;
    QTimer poll;
    poll.setInterval(1);
    const auto openGate = [&] {
        poll.stop();
        m_volume.setControls({QStringLiteral("no-noreplace="), QStringLiteral("no-links=")});
    };
    connect(&poll, &QTimer::timeout, [&] {
        if (!signalled && QFile::exists(QFile::decodeName(placeholder))) {
            signalled = true;
            ::kill(::getpid(), SIGTERM);
        }
        if (signalled && !ended.isEmpty())
            openGate();
    });
    poll.start();
    // A test that fails, not one that hangs; the timer goes with this test function.
    QTimer::singleShot(10000, &poll, openGate);
    QTest::mouseClick(dialog->Command1, Qt::LeftButton);
    QTRY_VERIFY(runEnded());

    QVERIFY(signalled);
    QCOMPARE(ended.size(), 1);
    QCOMPARE(ended.first().first().toInt(), SIGTERM);
    QCOMPARE(watch.signalTaken(), SIGTERM);
    QVERIFY(watch.runStop().requested());
    QTRY_VERIFY(m_form.isNull());
    QTRY_VERIFY(dialog.isNull());
    // The rename in hand finished; no file after it was touched, and no placeholder is left.
    QCOMPARE(TempFolder::filesIn(m_volume.caseBacking()),
             (Files{{"UNTITLED0001.TXT", "one"}, {"f2.TXT", "two"}, {"f3.TXT", "three"}}));
}

void TestEndingSignals::outsideARun_data()
{
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGTERM, a logout") << SIGTERM;
    QTest::newRow("SIGHUP, the terminal closed") << SIGHUP;
    QTest::newRow("SIGINT, Ctrl+C") << SIGINT;
}

void TestEndingSignals::outsideARun()
{
    QFETCH(int, signal);
    EndingSignalWatch watch;
    watch.setMainWindow(m_form);
    QSignalSpy ended(&watch, &EndingSignalWatch::endAsked);
    ::kill(::getpid(), signal);
    QTRY_COMPARE(ended.size(), 1);
    QCOMPARE(ended.first().first().toInt(), signal);
    QCOMPARE(watch.signalTaken(), signal);
    QTRY_VERIFY(m_form.isNull());
}

namespace {

// The signals a process catches or ignores, as /proc/PID/status shows them (SigCgt, SigIgn).
bool inSignalMask(qint64 pid, const char *field, int signal)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return (line.mid(qsizetype(qstrlen(field))).trimmed().toULongLong(nullptr, 16) >> (signal - 1)) & 1;
    }
    return false;
}

// The program's environment: offscreen, with the runtime folder a login gives a desktop session
// (without one Qt warns on standard error, sooner or later after the start).
QProcessEnvironment programEnvironment(const QTemporaryDir &runtime)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    return environment;
}

} // namespace

void TestEndingSignals::programEndsByTheSignal_data()
{
    outsideARun_data();
}

void TestEndingSignals::programEndsByTheSignal()
{
    // The program itself, its splash up: ended as QUIT would end it, and then by the signal.
    QFETCH(int, signal);
    const QTemporaryDir runtime;
    QVERIFY(runtime.isValid());
    QProcess program;
    program.setProcessEnvironment(programEnvironment(runtime));
    program.start(QStringLiteral(TALLYO_PROGRAM), {QDir::tempPath()});
    QVERIFY(program.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(
        inSignalMask(program.processId(), "SigCgt:", signal) || program.state() == QProcess::NotRunning, 60 * 1000);
    QVERIFY2(program.state() == QProcess::Running, program.readAllStandardError().constData());
    ::kill(pid_t(program.processId()), signal);
    QVERIFY(program.waitForFinished(60 * 1000));
    // Ended by the signal, which a shell shows as 128 + its number.
    QCOMPARE(program.exitStatus(), QProcess::CrashExit);
    QCOMPARE(program.exitCode(), signal);
    QCOMPARE(program.readAllStandardError(), QByteArray());
}

void TestEndingSignals::ignoredFromTheStartStaysIgnored()
{
    // Started with nohup: the closed terminal's SIGHUP is not the program's to take.
    struct sigaction ignore = {};
    ignore.sa_handler = SIG_IGN;
    struct sigaction before;
    ::sigaction(SIGHUP, &ignore, &before);
    const QTemporaryDir runtime;
    QVERIFY(runtime.isValid());
    QProcess program;
    program.setProcessEnvironment(programEnvironment(runtime));
    program.start(QStringLiteral(TALLYO_PROGRAM), {QDir::tempPath()});
    const bool started = program.waitForStarted();
    ::sigaction(SIGHUP, &before, nullptr);
    QVERIFY(started);
    QTRY_VERIFY_WITH_TIMEOUT(
        inSignalMask(program.processId(), "SigCgt:", SIGTERM) || program.state() == QProcess::NotRunning, 60 * 1000);
    QVERIFY(program.state() == QProcess::Running);
    QVERIFY(inSignalMask(program.processId(), "SigIgn:", SIGHUP));
    QVERIFY(!inSignalMask(program.processId(), "SigCgt:", SIGHUP));
    ::kill(pid_t(program.processId()), SIGTERM);
    QVERIFY(program.waitForFinished(60 * 1000));
    QCOMPARE(program.exitCode(), SIGTERM);
}

void TestEndingSignals::beforeTheEventLoop()
{
    // A logout as the program starts: showing the splash handles the events waiting, the signal's
    // among them, before the event loop has begun. The loop then ends as soon as it begins.
    EndingSignalWatch watch;
    ::kill(::getpid(), SIGTERM);
    const std::unique_ptr<Form1> splash(new Form1);
    splash->setAttribute(Qt::WA_DeleteOnClose, false);
    splash->Form_Load();
    // A test that fails, not one that hangs.
    QTimer failing;
    failing.setSingleShot(true);
    connect(&failing, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    failing.start(20000);
    QCOMPARE(QCoreApplication::exec(), 0);
    QCOMPARE(watch.signalTaken(), SIGTERM);
}

QTEST_MAIN(TestEndingSignals)
#include "tst_endingsignals.moc"
