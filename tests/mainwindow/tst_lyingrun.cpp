// The run from the extension dialog's RENAME, on a volume that lies: what the user is told when
// the volume reports a failure it may not have had, when a rename onto a placeholder the driver
// keeps under a hidden name fails, when the folder's sync fails, and when the volume's daemon
// dies; the lists then stay as they were, and every file is there with its own inode and content.
#include "mainwindowtest.h"

#include "dirlist.h"
#include "diskerror.h"
#include "extension.h"
#include "filelist.h"
#include "lyingvolume.h"
#include "nextbox.h"
#include "tempfolder.h"
#include "uidriver.h"

#include <QDir>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTest>

#include <cerrno>
#include <cstring>

#ifndef TALLYO_LYINGFS
#define TALLYO_LYINGFS ""
#endif

using Files = std::map<QByteArray, QByteArray>;

namespace {
const Files Three{{"f1.TXT", "one"}, {"f2.TXT", "two"}, {"f3.TXT", "three"}};
const QStringList Names{QStringLiteral("f1.TXT"), QStringLiteral("f2.TXT"), QStringLiteral("f3.TXT")};

QStringList column(QAbstractItemView *view)
{
    QStringList rows;
    for (int row = 0; row < view->model()->rowCount(); ++row)
        rows << view->model()->index(row, 0).data().toString();
    return rows;
}
} // namespace

using OpenRemoved = LyingVolume::OpenRemoved;
Q_DECLARE_METATYPE(OpenRemoved)

class TestLyingRun : public MainWindowTest
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void failureReported_data();
    void failureReported();

private:
    // Keeping an open file removed under a hidden name, as the FAT and exFAT drivers do, or not.
    LyingVolume m_volumes[2];
    QString m_skip;
};

void TestLyingRun::initTestCase()
{
    QVERIFY(QDir::setCurrent(QDir::tempPath()));
    m_skip = m_volumes[0].mount(TALLYO_LYINGFS, OpenRemoved::Hidden);
    if (m_skip.isEmpty())
        m_skip = m_volumes[1].mount(TALLYO_LYINGFS, OpenRemoved::Gone);
}

void TestLyingRun::cleanupTestCase()
{
    for (LyingVolume &volume : m_volumes)
        volume.unmount();
}

void TestLyingRun::failureReported_data()
{
    QTest::addColumn<int>("volume");
    QTest::addColumn<QStringList>("controls");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QStringList>("files"); // what the volume holds after the run, by inode

    const QStringList firstRenamed{"UNTITLED0001.TXT=one (f1.TXT)", "f2.TXT=two (f2.TXT)", "f3.TXT=three (f3.TXT)"};
    const QStringList secondMoved{"UNTITLED0001.TXT=one (f1.TXT)", "UNTITLED0002.TXT=two (f2.TXT)",
                                  "f3.TXT=three (f3.TXT)"};
    const QStringList allRenamed{"UNTITLED0001.TXT=one (f1.TXT)", "UNTITLED0002.TXT=two (f2.TXT)",
                                 "UNTITLED0003.TXT=three (f3.TXT)"};
    for (const int volume : {0, 1}) {
        const char *mode = volume == 0 ? "hidden names" : "hard_remove";
        QTest::addRow("%s: the folder's sync fails", mode)
            << volume << QStringList{QStringLiteral("fail-fsyncdir=5")} << DiskErrorMessage(57) << allRenamed;
        QTest::addRow("%s: a rename onto the placeholder reported as failed after it moved the file", mode)
            << volume
            << QStringList{QStringLiteral("no-noreplace="), QStringLiteral("no-links="),
                           QStringLiteral("lie-rename=5 f2.TXT")}
            << QStringLiteral("Error 75: The volume reported \"Input/output error\" but may have carried the rename "
                              "out all the same, so nothing was removed: look for the file under UNTITLED0002.TXT too "
                              "(if UNTITLED0002.TXT is empty, it only held that name for the file).\nFile: f2.TXT")
            << secondMoved;
        QTest::addRow("%s: a rename onto the placeholder that failed", mode)
            << volume
            << QStringList{QStringLiteral("no-noreplace="), QStringLiteral("no-links="),
                           QStringLiteral("fail-rename=28 f2.TXT")}
            << DiskErrorMessage(61) << firstRenamed;
        // Last on its volume: the volume is gone after it. %1 is the system's text for the error
        // it answers with.
        QTest::addRow("%s: the volume's daemon dies", mode)
            << volume << QStringList{QStringLiteral("die-rename=f2.TXT")}
            << DiskErrorMessage(68) +
                   QStringLiteral("\n\nThe volume went away (\"%1\") in the middle of the rename: once it is back, "
                                  "look for the file under UNTITLED0002.TXT too (if UNTITLED0002.TXT is empty, it "
                                  "only held that name for the file).\nFile: f2.TXT")
            << firstRenamed;
    }
}

void TestLyingRun::failureReported()
{
    QFETCH(int, volume);
    QFETCH(QStringList, controls);
    QFETCH(QString, message);
    QFETCH(QStringList, files);
    if (!m_skip.isEmpty())
        QSKIP(qPrintable(m_skip));

    LyingVolume &on = m_volumes[volume];
    QVERIFY(!m_form->Dir1->setPath(on.makeCase(Three)).failed());
    const TempFolder::Inodes before = TempFolder::inodesIn(on.caseBacking());
    on.setControls(controls);
    UiDriver::pressAndRelease(m_form->Accept, Qt::ShiftModifier);
    QCOMPARE(column(m_form->RenFiles), Names);
    QTest::mouseClick(m_form->Renomear, Qt::LeftButton);
    QPointer<Extension> dialog = m_form->extensionDialog();
    QVERIFY(dialog && QTest::qWaitForWindowExposed(dialog));

    NextBox box(Qt::Key_Return);
    QTest::mouseClick(dialog->Command1, Qt::LeftButton);
    QTRY_VERIFY(runEnded());
    QVERIFY(box.seen);
    QCOMPARE(box.title, QStringLiteral("DISK ERROR"));
    if (message.contains(u"%1")) {
        // A dead daemon's volume answers with one of these.
        const QString aborted = message.arg(QString::fromLocal8Bit(std::strerror(ECONNABORTED)));
        QVERIFY2(box.text == aborted || box.text == message.arg(QString::fromLocal8Bit(std::strerror(ENOTCONN))),
                 qPrintable(box.text));
    } else {
        QCOMPARE(box.text, message);
    }
    QTRY_VERIFY(dialog.isNull());
    // No re-read: the lists show what they showed before the run.
    QCOMPARE(column(m_form->NameList), Names);
    QCOMPARE(column(m_form->RenFiles), Names);
    // A hidden placeholder goes once the driver has handled its close.
    QTRY_COMPARE(TempFolder::census(on.caseBacking(), before), files);
}

QTEST_MAIN(TestLyingRun)
#include "tst_lyingrun.moc"
