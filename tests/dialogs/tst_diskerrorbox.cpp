// The box DiskError shows: the table's message under "DISK ERROR", nothing for a number without
// one, and the answer passed back; one real collision closed by key as a user does.
#include "diskerrorbox.h"
#include "folder.h"
#include "messagebox.h"
#include "nextbox.h"
#include "tempfolder.h"

#include "warnings.h"

#include <QTest>

#include <cerrno>

// Drives DiskError with hand-made errors and with one taken from a real failed rename. The
// hand-made cases that expect a box queue its answer in MessageBox first, call DiskError, then
// read back what MessageBox recorded. The real collision queues no answer: a NextBox made
// beforehand closes the box with a key and keeps what it saw.
class TestDiskErrorBox : public QObject
{
    Q_OBJECT

private slots:
    void init() { failOnUnexpectedWarnings(); }
    void showsTheTablesMessage_data();
    void showsTheTablesMessage();
    void numberWithoutMessageShowsNothing();
    void unprovenSaysWhereToLook();
    void collisionOfARealRename_data();
    void collisionOfARealRename();
};

namespace {
// Leaves the errno, description and file name empty, so a box shown for such an error can hold
// only the table's message.
platform::FileError errorNumbered(int number)
{
    return platform::FileError{number, 0, QString()};
}
} // namespace

void TestDiskErrorBox::showsTheTablesMessage_data()
{
    QTest::addColumn<BoxAnswer>("answer");
    QTest::addColumn<DiskErrorResult>("result");
    QTest::newRow("OK") << BoxAnswer::Ok << DiskErrorResult::Handled;
    QTest::newRow("Cancel") << BoxAnswer::Cancel << DiskErrorResult::Cancelled;
}

void TestDiskErrorBox::showsTheTablesMessage()
{
    QFETCH(BoxAnswer, answer);
    QFETCH(DiskErrorResult, result);
    // Only the difference counts, so boxes shown by earlier rows do not disturb the check.
    const int before = MessageBox::shownCount();
    MessageBox::setNextAnswer(answer);
    QCOMPARE(DiskError(errorNumbered(61)), result);
    QCOMPARE(MessageBox::shownCount(), before + 1);
    QCOMPARE(MessageBox::last().text, DiskErrorMessage(61));
    QCOMPARE(MessageBox::last().title, QStringLiteral("DISK ERROR"));
    QCOMPARE(MessageBox::last().buttons, MessageBox::OkOnly);
    QCOMPARE(MessageBox::last().icon, MessageBox::Exclamation);
}

void TestDiskErrorBox::numberWithoutMessageShowsNothing()
{
    const int before = MessageBox::shownCount();
    // No answer is queued here, as no box may ask for one; Unknown tells the caller that nothing
    // was shown.
    QCOMPARE(DiskError(errorNumbered(70)), DiskErrorResult::Unknown);
    QCOMPARE(MessageBox::shownCount(), before);
}

void TestDiskErrorBox::unprovenSaysWhereToLook()
{
    // A volume gone in the middle of a rename: the table's message, then where to look and the
    // file, shown on one line.
    const platform::FileError error{68, ENOTCONN, QStringLiteral("Look under N1.TXT too."), "f\n2.TXT", true};
    MessageBox::setNextAnswer(BoxAnswer::Ok);
    QCOMPARE(DiskError(error), DiskErrorResult::Handled);
    // The line break inside the file name comes out as U+FFFD, so the name cannot spread over two
    // lines or pass for more text after "File:".
    QCOMPARE(MessageBox::last().text,
             DiskErrorMessage(68) + QStringLiteral("\n\nLook under N1.TXT too.\nFile: f\ufffd2.TXT"));
}

void TestDiskErrorBox::collisionOfARealRename_data()
{
    QTest::addColumn<Qt::Key>("key");
    QTest::newRow("closed with Escape") << Qt::Key_Escape;
    QTest::newRow("closed with Enter") << Qt::Key_Return;
}

void TestDiskErrorBox::collisionOfARealRename()
{
    QFETCH(Qt::Key, key);
    TempFolder temp;
    temp.makeFiles({"A.TXT", "B.TXT"});
    platform::Folder folder;
    QVERIFY(!folder.open(temp.path()));
    const platform::FileError error = folder.rename("A.TXT", "B.TXT");
    QCOMPARE(error.number, 58);

    // Must exist before DiskError is called, because that call returns only once the box has been
    // closed.
    NextBox next(key);
    QCOMPARE(DiskError(error), DiskErrorResult::Handled);
    QVERIFY2(next.seen, "no modal box was shown");
    QVERIFY2(next.closedByKey, "the key did not close the box");
    QCOMPARE(next.title, QStringLiteral("DISK ERROR"));
    QCOMPARE(next.text, DiskErrorMessage(58));
    QCOMPARE(next.icon, QMessageBox::Warning);
    // With OK as the only button, Escape counts as OK too, so both rows expect Handled.
    QCOMPARE(next.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    // Both names are still there, so the refused rename removed neither file.
    QCOMPARE(temp.entries(), (std::vector<QByteArray>{"A.TXT", "B.TXT"}));
}

QTEST_MAIN(TestDiskErrorBox)
#include "tst_diskerrorbox.moc"
