// A run on a mounted volume whose every rename is slow, as on a network share: while the renames
// go on the window keeps painting and its event loop answers, and the user's input waits for
// the run's end, to be acted on then.
#include "mainwindowtest.h"

#include "desktopinput.h"
#include "dirlist.h"
#include "duringrun.h"
#include "extension.h"
#include "filelist.h"
#include "fusemount.h"
#include "namelistmodel.h"
#include "tempfolder.h"
#include "uidriver.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {
constexpr int FileCount = 20;
constexpr int DelayMs = 5; // every rename's
} // namespace

class TestSlowVolume : public MainWindowTest
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void windowStaysAliveDuringASlowRun();

private:
    TempFolder m_work;
    QByteArray m_volume; // where the slow volume is mounted
    QByteArray m_gate;   // the renames wait while this file exists
    QString m_skip;      // why the volume is not mounted
    FuseMount m_server;  // serves the slow volume for as long as this test runs
};

void TestSlowVolume::initTestCase()
{
    QVERIFY(QDir::setCurrent(QDir::tempPath()));
#ifndef TALLYO_SLOWFS
    m_skip = fuseUnusable(false);
#else
    if (!(m_skip = fuseUnusable(true)).isEmpty())
        return;
    const QByteArray backing = m_work.makeFolder("backing");
    m_volume = m_work.makeFolder("volume");
    m_gate = m_work.path() + "/gate";
    m_skip = m_server.start(
        QStringLiteral(TALLYO_SLOWFS),
        {QFile::decodeName(backing), QFile::decodeName(m_volume), QString::number(DelayMs), QFile::decodeName(m_gate)},
        m_volume);
#endif
}

void TestSlowVolume::cleanupTestCase()
{
    m_server.stop();
}

void TestSlowVolume::windowStaysAliveDuringASlowRun()
{
    if (!m_skip.isEmpty())
        QSKIP(qPrintable(m_skip));
    std::vector<QByteArray> names;
    for (int i = 0; i < FileCount; ++i)
        names.push_back("IMG_" + QByteArray::number(100 + i) + ".JPG");
    TempFolder::makeFilesIn(m_volume, names);
    QVERIFY(!m_form->Dir1->setPath(m_volume).failed());
    UiDriver::pressAndRelease(m_form->Accept, Qt::ShiftModifier);
    QCOMPARE(m_form->RenFiles->model()->rowCount(), FileCount);
    m_form->FinalPreffix->setFocus();
    QTest::keyClick(m_form->FinalPreffix, Qt::Key_Return);
    QPointer<Extension> dialog = m_form->extensionDialog();
    QVERIFY(dialog && QTest::qWaitForWindowExposed(dialog));

    // The renames wait at the gate until the test has seen the window answer.
    QFile gate(QFile::decodeName(m_gate));
    QVERIFY(gate.open(QIODevice::WriteOnly));
    gate.close();
    bool pinged = false;
    QElapsedTimer clock;
    qint64 longestAway = 0; // the longest the event loop was away while the run was in hand
    qint64 lastTick = 0;
    QTimer ticks;
    ticks.setInterval(1);
    connect(&ticks, &QTimer::timeout, [&] {
        if (m_form && m_form->cursor().shape() == Qt::WaitCursor) {
            if (!clock.isValid())
                clock.start();
            longestAway = std::max(longestAway, clock.elapsed() - lastTick);
            lastTick = clock.elapsed();
        }
    });
    ticks.start();
    const auto act = [&] {
        DesktopInput::key(m_form, Qt::Key_Z, QStringLiteral("Z"));
        DesktopInput::click(m_form->NameList->viewport(), UiDriver::rowCenter(m_form->NameList, 0));
        DesktopInput::wheel(m_form->NameList->viewport(), -1);
        DesktopInput::expose(m_form);
        m_form->update();
        QMetaObject::invokeMethod(
            m_form, [&] { pinged = true; }, Qt::QueuedConnection);
    };
    DuringTheRun during(
        m_form, act, [&] { return pinged && during.paintsDuringRun > 0; }, [&] { gate.remove(); });
    QTest::mouseClick(dialog->Command1, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(runEnded(), 60000);
    ticks.stop();
    qInfo("%d renames of %d ms each: the run was in hand %lld ms, its event loop away %lld ms at most", FileCount,
          DelayMs, clock.elapsed(), longestAway);

    QVERIFY(during.acted);
    QVERIFY2(during.settled, "the window did not paint or answer while the renames waited");
    std::vector<QByteArray> renamed;
    for (int i = 1; i <= FileCount; ++i)
        renamed.push_back(QByteArray("UNTITLED") + QByteArray::number(i).rightJustified(4, '0') + ".JPG");
    QCOMPARE(QDir(QFile::decodeName(m_volume)).entryList(QDir::Files).size(), FileCount);
    for (const QByteArray &name : renamed)
        QVERIFY2(QFile::exists(QFile::decodeName(m_volume + '/' + name)), name.constData());
    for (const DuringTheRun::Input &input : std::as_const(during.inputs))
        QVERIFY2(!input.duringRun, qPrintable(input.receiver));
    // Acted on after the run, on what the run left: the re-read list and the prefix as typed.
    QTRY_VERIFY(dialog.isNull());
    QTRY_COMPARE(m_form->FinalPreffix->text(), QStringLiteral("UNTITLEDZ"));
    QTRY_COMPARE(m_form->NameList->selectedRows(), std::vector<int>{0});
    QCOMPARE(m_form->NameList->model()->index(0, 0).data().toString(), QStringLiteral("UNTITLED0001.JPG"));
}

QTEST_MAIN(TestSlowVolume)
#include "tst_slowvolume.moc"
