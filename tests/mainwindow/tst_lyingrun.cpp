// The run from the extension dialog's RENAME, on a volume that lies: what the user is told when
// the volume reports a failure it may not have had, when the folder's sync fails, and when the
// volume's daemon dies; the lists then stay as they were, and every file is there once.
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

class TestLyingRun : public MainWindowTest
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase() { m_volume.unmount(); }
    void failureReported_data();
    void failureReported();

private:
    LyingVolume m_volume;
    QString m_skip;
};

void TestLyingRun::initTestCase()
{
    QVERIFY(QDir::setCurrent(QDir::tempPath()));
    m_skip = m_volume.mount(TALLYO_LYINGFS);
}

void TestLyingRun::failureReported_data()
{
    QTest::addColumn<QStringList>("controls");
    QTest::addColumn<QString>("message");
    QTest::addColumn<Files>("files"); // what the volume holds after the run

    Files firstRenamed = Three;
    firstRenamed.erase("f1.TXT");
    firstRenamed["UNTITLED0001.TXT"] = "one";
    Files secondMoved = firstRenamed;
    secondMoved.erase("f2.TXT");
    secondMoved["UNTITLED0002.TXT"] = "two";
    Files allRenamed = secondMoved;
    allRenamed.erase("f3.TXT");
    allRenamed["UNTITLED0003.TXT"] = "three";

    QTest::newRow("the folder's sync fails")
        << QStringList{QStringLiteral("fail-fsyncdir=5")} << DiskErrorMessage(57) << allRenamed;
    QTest::newRow("a rename onto the placeholder reported as failed after it moved the file")
        << QStringList{QStringLiteral("no-noreplace="), QStringLiteral("no-links="),
                       QStringLiteral("lie-rename=5 f2.TXT")}
        << QStringLiteral("Error 75: The volume reported \"Input/output error\" but may have carried the rename out "
                          "all the same, so nothing was removed: look for the file under UNTITLED0002.TXT too (if "
                          "UNTITLED0002.TXT is empty, it only held that name for the file).\nFile: f2.TXT")
        << secondMoved;
    // Last: the volume is gone after it. %1 is the system's text for the error it answers with.
    QTest::newRow("the volume's daemon dies")
        << QStringList{QStringLiteral("die-rename=f2.TXT")}
        << DiskErrorMessage(68) +
               QStringLiteral("\n\nThe volume went away (\"%1\") in the middle of the rename: once it is back, look "
                              "for the file under UNTITLED0002.TXT too (if UNTITLED0002.TXT is empty, it only held "
                              "that name for the file).\nFile: f2.TXT")
        << firstRenamed;
}

void TestLyingRun::failureReported()
{
    QFETCH(QStringList, controls);
    QFETCH(QString, message);
    QFETCH(Files, files);
    if (!m_skip.isEmpty())
        QSKIP(qPrintable(m_skip));

    QVERIFY(!m_form->Dir1->setPath(m_volume.makeCase(Three)).failed());
    m_volume.setControls(controls);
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
    QVERIFY(!m_form->RenameOK);
    // No re-read: the lists show what they showed before the run.
    QCOMPARE(column(m_form->NameList), Names);
    QCOMPARE(column(m_form->RenFiles), Names);
    QCOMPARE(TempFolder::filesIn(m_volume.caseBacking()), files);
}

QTEST_MAIN(TestLyingRun)
#include "tst_lyingrun.moc"
