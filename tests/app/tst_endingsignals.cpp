// A logout (SIGTERM), a closed terminal (SIGHUP) or Ctrl+C (SIGINT): the program ends as QUIT
// does; during a run the rename in hand finishes, the run goes no further, nothing of the
// program's own stays on the volume, and the program ends once the run has been handled.
#include "mainwindowtest.h"

#include "dirlist.h"
#include "endingsignalwatch.h"
#include "extension.h"
#include "lyingvolume.h"
#include "renamerun.h"
#include "tempfolder.h"
#include "uidriver.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <csignal>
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
    QTimer::singleShot(10000, openGate); // a test that fails, not one that hangs
    QTest::mouseClick(dialog->Command1, Qt::LeftButton);
    QTRY_VERIFY(runEnded());

    QVERIFY(signalled);
    QCOMPARE(ended.size(), 1);
    QCOMPARE(ended.first().first().toInt(), SIGTERM);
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
    QTRY_VERIFY(m_form.isNull());
}

QTEST_MAIN(TestEndingSignals)
#include "tst_endingsignals.moc"
