// The "DISK ERROR" table: the exact texts, numbers without a message, and how the answer to the
// box tells the caller to go on.
#include "diskerror.h"

#include "warnings.h"

#include <QTest>

// Checks three plain functions by table, with no box and no disk. DiskErrorMessage turns a number
// into its text or an empty string, diskErrorResult turns the button into a result, and isHandled
// reduces that result to yes or no. Each _data function fills the rows that the test of the same
// name fetches by column name.
class TestDiskError : public QObject
{
    Q_OBJECT

private slots:
    void init() { failOnUnexpectedWarnings(); }
    void message_data();
    void message();
    void numberWithoutMessage_data();
    void numberWithoutMessage();
    void answer_data();
    void answer();
};

void TestDiskError::message_data()
{
    // Column types must match what the rows stream in and what QFETCH names; Qt turns the string
    // literals of the rows into QString for the second column.
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("expected");

    QTest::newRow("68 device unavailable") << 68 << "That device appears unavailable.";
    QTest::newRow("71 disk not ready") << 71 << "Insert a disk in the drive and close the door.";
    QTest::newRow("57 input/output error") << 57 << "Internal disk error.";
    QTest::newRow("61 disk full") << 61 << "Disk is full.";
    QTest::newRow("64 bad file name") << 64 << "That filename is illegal.";
    QTest::newRow("52 bad file name or number, same as 64") << 52 << "That filename is illegal.";
    // The apostrophe before the full stop belongs to the expected text; taking it out makes the
    // row fail.
    QTest::newRow("76 path not found, stray apostrophe") << 76 << "That path doesn't exist'.";
    QTest::newRow("54 bad file mode") << 54 << "Can't open your file for that type of access.";
    QTest::newRow("55 file already open") << 55 << "This file is already open.";
    // Adjacent literals are joined with nothing between them, so the blank ending each piece is
    // the one that separates the words, as in "change " and "the prefix".
    QTest::newRow("58 collision, two blanks after directory")
        << 58
        << "Renaming the file will result in two files with the same name on the same directory.  Please, change "
           "the prefix FILE NAME, STARTING NUMBER or INCREMENT VALUE to avoid TARGET FILES within the range of "
           "SOURCE FILES!";
    // Unlike the other messages, this one ends without a punctuation mark.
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
}

void TestDiskError::numberWithoutMessage_data()
{
    QTest::addColumn<int>("number");
    QTest::newRow("53 file not found") << 53;
    QTest::newRow("70 permission denied") << 70;
    QTest::newRow("75 path or file access error") << 75;
    // 0 gives an empty text too, so an empty message does not by itself mean that something
    // failed.
    QTest::newRow("0 no error") << 0;
}

void TestDiskError::numberWithoutMessage()
{
    QFETCH(int, number);
    QVERIFY(DiskErrorMessage(number).isEmpty());
}

void TestDiskError::answer_data()
{
    QTest::addColumn<BoxAnswer>("answer");
    QTest::addColumn<DiskErrorResult>("result");
    QTest::addColumn<bool>("handled");

    QTest::newRow("OK handled") << BoxAnswer::Ok << DiskErrorResult::Handled << true;
    QTest::newRow("Retry handled") << BoxAnswer::Retry << DiskErrorResult::Handled << true;
    // Ignored is a result of its own, yet isHandled counts it together with Handled.
    QTest::newRow("Ignore handled") << BoxAnswer::Ignore << DiskErrorResult::Ignored << true;
    QTest::newRow("Cancel passes it on") << BoxAnswer::Cancel << DiskErrorResult::Cancelled << false;
    QTest::newRow("Abort passes it on") << BoxAnswer::Abort << DiskErrorResult::Cancelled << false;
    // Yes, No and no button at all end in Unknown, the result DiskError also gives for a number
    // without a message.
    QTest::newRow("Yes passes it on") << BoxAnswer::Yes << DiskErrorResult::Unknown << false;
    QTest::newRow("No passes it on") << BoxAnswer::No << DiskErrorResult::Unknown << false;
    QTest::newRow("closed without a button") << BoxAnswer::None << DiskErrorResult::Unknown << false;
}

void TestDiskError::answer()
{
    QFETCH(BoxAnswer, answer);
    QFETCH(DiskErrorResult, result);
    QFETCH(bool, handled);
    QCOMPARE(diskErrorResult(answer), result);
    // Takes the result from the table; the line above has already stopped the test if the function
    // returned another one.
    QCOMPARE(isHandled(result), handled);
}

QTEST_GUILESS_MAIN(TestDiskError)
#include "tst_diskerror.moc"
