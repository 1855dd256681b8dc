// The "DISK ERROR" messages: the table's exact texts, numbers without a message, and how the
// answer to the box tells the caller to go on.
#include "diskerror.h"
#include "folder.h"
#include "messagebox.h"
#include "nextbox.h"
#include "tempfolder.h"

#include <QTest>

class TestDiskError : public QObject
{
    Q_OBJECT

private slots:
    void message_data();
    void message();
    void numberWithoutMessage_data();
    void numberWithoutMessage();
    void answer_data();
    void answer();
    void collisionOfARealRename_data();
    void collisionOfARealRename();
};

namespace {

const QString collision = QStringLiteral(
    "Renaming the file will result in two files with the same name on the same directory.  Please, change the prefix "
    "FILE NAME, STARTING NUMBER or INCREMENT VALUE to avoid TARGET FILES within the range of SOURCE FILES!");

platform::FileError errorNumbered(int number)
{
    return platform::FileError{number, 0, QString()};
}

} // namespace

void TestDiskError::message_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("expected");

    QTest::newRow("68 device unavailable") << 68 << "That device appears unavailable.";
    QTest::newRow("71 disk not ready") << 71 << "Insert a disk in the drive and close the door.";
    QTest::newRow("57 input/output error") << 57 << "Internal disk error.";
    QTest::newRow("61 disk full") << 61 << "Disk is full.";
    QTest::newRow("64 bad file name") << 64 << "That filename is illegal.";
    QTest::newRow("52 bad file name or number, same as 64") << 52 << "That filename is illegal.";
    QTest::newRow("76 path not found, stray apostrophe") << 76 << "That path doesn't exist'.";
    QTest::newRow("54 bad file mode") << 54 << "Can't open your file for that type of access.";
    QTest::newRow("55 file already open") << 55 << "This file is already open.";
    QTest::newRow("58 collision, two blanks after directory") << 58 << collision;
    QTest::newRow("62 end of file, one blank at each seam")
        << 62
        << "This file has a nonstandard end-of-file marker, or an attempt was made to read beyond the end-of-file "
           "marker";
}

void TestDiskError::message()
{
    QFETCH(int, number);
    QFETCH(QString, expected);
    QCOMPARE(DiskErrorMessage(number), expected);

    const int before = MessageBox::shownCount();
    MessageBox::setNextAnswer(MessageBox::Ok);
    QCOMPARE(DiskError(errorNumbered(number)), 0);
    QCOMPARE(MessageBox::shownCount(), before + 1);
    QCOMPARE(MessageBox::last().text, expected);
    QCOMPARE(MessageBox::last().title, QStringLiteral("DISK ERROR"));
    QCOMPARE(MessageBox::last().style, 48);
}

void TestDiskError::numberWithoutMessage_data()
{
    QTest::addColumn<int>("number");
    QTest::newRow("53 file not found") << 53;
    QTest::newRow("70 permission denied") << 70;
    QTest::newRow("75 path or file access error") << 75;
    QTest::newRow("0 no error") << 0;
}

void TestDiskError::numberWithoutMessage()
{
    QFETCH(int, number);
    QVERIFY(DiskErrorMessage(number).isEmpty());
    const int before = MessageBox::shownCount();
    QCOMPARE(DiskError(errorNumbered(number)), 3);
    QCOMPARE(MessageBox::shownCount(), before);
}

void TestDiskError::answer_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("result");

    QTest::newRow("OK handled") << int(MessageBox::Ok) << 0;
    QTest::newRow("Retry handled") << int(MessageBox::Retry) << 0;
    QTest::newRow("Ignore handled") << int(MessageBox::Ignore) << 1;
    QTest::newRow("Cancel passes it on") << int(MessageBox::Cancel) << 2;
    QTest::newRow("Abort passes it on") << int(MessageBox::Abort) << 2;
    QTest::newRow("Yes passes it on") << int(MessageBox::Yes) << 3;
    QTest::newRow("No passes it on") << int(MessageBox::No) << 3;
}

void TestDiskError::answer()
{
    QFETCH(int, answer);
    QFETCH(int, result);
    MessageBox::setNextAnswer(answer);
    QCOMPARE(DiskError(errorNumbered(61)), result);
}

void TestDiskError::collisionOfARealRename_data()
{
    QTest::addColumn<Qt::Key>("key");
    QTest::newRow("closed with Escape") << Qt::Key_Escape;
    QTest::newRow("closed with Enter") << Qt::Key_Return;
}

void TestDiskError::collisionOfARealRename()
{
    QFETCH(Qt::Key, key);
    TempFolder temp;
    temp.makeFiles({"A.TXT", "B.TXT"});
    platform::Folder folder;
    QVERIFY(!folder.open(temp.path()));
    const platform::FileError error = folder.rename("A.TXT", "B.TXT");
    QCOMPARE(error.number, 58);

    NextBox next(key);
    QCOMPARE(DiskError(error), 0);
    QVERIFY2(next.seen, "no modal box was shown");
    QVERIFY2(next.closedByKey, "the key did not close the box");
    QCOMPARE(next.title, QStringLiteral("DISK ERROR"));
    QCOMPARE(next.text, collision);
    QCOMPARE(next.icon, QMessageBox::Warning);
    QCOMPARE(next.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QCOMPARE(temp.entries(), (std::vector<QByteArray>{"A.TXT", "B.TXT"}));
}

QTEST_MAIN(TestDiskError)
#include "tst_diskerror.moc"
