// The new names of a run: number texts with their zeros, the extension rule, and names that are
// not valid UTF-8.
#include "targetnames.h"

#include "warnings.h"
#include <QFile>

#include <QTest>

// Checks the functions that build a new file name, from parsing a number to joining prefix, number
// text and extension. Qt Test runs a slot once per row of the _data slot of the same name, and the
// rows hold the rules while the slots only feed them through. NumberSequence is tested as a
// stateful object whose texts depend on the one before, PadNumber and ExtractExtension as single
// steps, and NewName as the join of the finished parts. Expected texts go through QFile's encoding
// where file names are bytes, except in the slots that compare raw bytes directly.
class TestTargetNames : public QObject
{
    Q_OBJECT

private slots:
    // Runs again before each data row, so the guard against unexpected warnings is set anew for
    // each of them.
    void init() { failOnUnexpectedWarnings(); }
    void numberTexts_data();
    void numberTexts();
    void numbersOutOfRange_data();
    void numbersOutOfRange();
    void padNumber_data();
    void padNumber();
    void extractExtension_data();
    void extractExtension();
    void newName_data();
    void newName();
    void newNameKeepsTheBytesOfTheOwnExtension_data();
    void newNameKeepsTheBytesOfTheOwnExtension();
    void newNameReusesItsBuffer();
};

namespace {

// Builds the expected texts of a long count with both ends included. The sign of step picks the
// end test, so 10, 0, -1 runs down to 0; step must not be 0, since n would never move.
QStringList padded(int from, int to, int step, int width)
{
    QStringList texts;
    // The width is a minimum: at width 4, 7 gives 0007 while 10000 keeps its five digits.
    for (int n = from; step > 0 ? n <= to : n >= to; n += step)
        texts << QStringLiteral("%1").arg(n, width, 10, QLatin1Char('0'));
    return texts;
}

} // namespace

void TestTargetNames::numberTexts_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("increment");
    QTest::addColumn<QStringList>("expected");

    // Crosses from 9999 to 10000, where the text must grow to five characters rather than be cut
    // to four.
    QTest::newRow("initial values, past 9999") << "0001"
                                               << "0001" << padded(1, 10001, 1, 4);
    QTest::newRow("one character gives no zeros") << "1"
                                                  << "+1" << padded(1, 11, 1, 1);
    // Zero itself still fills the width: the last text is 0000.
    QTest::newRow("counting down to zero") << "0010"
                                           << "-1" << padded(10, 0, -1, 4);
    QTest::newRow("down by ten") << "100"
                                 << "-10" << padded(100, 0, -10, 3);
    // The start stays as typed, but computed numbers drop the minus sign. "-3" is two characters
    // wide, so -2 becomes 02, and the texts fall to 00 and rise again as the value passes zero.
    QTest::newRow("negative numbers lose their sign") << "-3"
                                                      << "1" << QStringList{"-3", "02", "01", "00", "01", "02"};
    QTest::newRow("plus sign kept as first text") << "+1"
                                                  << "1" << QStringList{"+1", "02", "03"};
    // The point counts towards the width: 2.5 has three characters and gets one zero, while 4 has
    // one and gets three.
    QTest::newRow("fractional increment") << "0001"
                                          << "1.5" << QStringList{"0001", "02.5", "0004", "05.5", "0007"};
    // An empty start counts as 0 and sets no width, so the first computed text is a bare 1.
    QTest::newRow("empty start") << ""
                                 << "1" << QStringList{"", "1", "2", "3"};
    // Text that is no number also counts as 0, yet its three characters still set the width.
    QTest::newRow("start without a number") << "abc"
                                            << "1" << QStringList{"abc", "001", "002"};
    QTest::newRow("increment 0") << "0001"
                                 << "0" << QStringList{"0001", "0001", "0001"};
    QTest::newRow("empty increment") << "0001"
                                     << "" << QStringList{"0001", "0001", "0001"};
    QTest::newRow("leading blank kept as first text") << " 1"
                                                      << "1" << QStringList{" 1", "02", "03"};
    QTest::newRow("1.0 kept as first text") << "1.0"
                                            << "1" << QStringList{"1.0", "002", "003"};
    // The width follows the text just before, not the start. Up to 1.9 the texts have grown to
    // three characters, so 2 becomes 002 instead of 2.
    QTest::newRow("tenths counted exactly, width never shrinks")
        << "1"
        << "0.1" << QStringList{"1", "1.1", "1.2", "1.3", "1.4", "1.5", "1.6", "1.7", "1.8", "1.9", "002"};
    // The emoji is one character but two UTF-16 units; a width taken from QString's size would
    // give 01.
    QTest::newRow("width counts characters, not UTF-16 units")
        << QString::fromUtf8("\U0001F600") << "1" << QStringList{QString::fromUtf8("\U0001F600"), "1", "2"};

    QTest::newRow("past 10^15, every digit")
        << "1000000000000001"
        << "1" << QStringList{"1000000000000001", "1000000000000002", "1000000000000003"};
    // 2^53 is 9007199254740992, and above it a double holds only even numbers, so this odd start
    // would already be rounded.
    QTest::newRow("past 2^53, every digit")
        << "9007199254740993"
        << "2" << QStringList{"9007199254740993", "9007199254740995", "9007199254740997"};
    QTest::newRow("up to the largest 64-bit number")
        << "9223372036854775805"
        << "1" << QStringList{"9223372036854775805", "9223372036854775806", "9223372036854775807"};
    // The typed start has 20 characters with its sign. The next numbers have 19 digits and no
    // sign, hence one zero in front. The last magnitude is one more than a signed 64-bit number
    // can hold as a positive value.
    QTest::newRow("down to the lowest 64-bit number")
        << "-9223372036854775806"
        << "-1" << QStringList{"-9223372036854775806", "09223372036854775807", "09223372036854775808"};
    // In binary floating point 0.1 + 0.2 gives 0.30000000000000004, which would show up in the
    // name.
    QTest::newRow("tenths in decimal, not binary") << "0.1"
                                                   << "0.2" << QStringList{"0.1", "0.3", "0.5", "0.7", "0.9", "1.1"};
    // The width grows from 18 to 19 characters at .75. The whole number after it has 16 digits and
    // so gets three zeros.
    QTest::newRow("a fraction past 10^15")
        << "1000000000000000.5"
        << "0.25"
        << QStringList{"1000000000000000.5", "1000000000000000.75", "0001000000000000001", "1000000000000001.25"};
    // The typed 1.50 sets a width of four, but 2.00 is written as 2 and 2.50 as 2.5 before the
    // zeros go in front.
    QTest::newRow("zeros ending a fraction count as typed, not after") << "1.50"
                                                                       << "0.50" << QStringList{"1.50", "0002", "02.5"};
}

void TestTargetNames::numberTexts()
{
    QFETCH(QString, start);
    QFETCH(QString, increment);
    QFETCH(QStringList, expected);

    // The sequence is told how many texts the run needs, so that inRange() can answer for the
    // whole run before the first advance().
    NumberSequence sequence(start, increment, expected.size());
    QVERIFY(sequence.inRange());
    // The first text is read before any advance(), because it is the start as typed.
    QStringList texts{QFile::decodeName(sequence.bytes())};
    // Starts at 1, so advance() is called once less than there are texts and never goes past the
    // announced count.
    for (qsizetype i = 1; i < expected.size(); ++i) {
        sequence.advance();
        texts << QFile::decodeName(sequence.bytes());
    }
    QCOMPARE(texts, expected);
}

void TestTargetNames::numbersOutOfRange_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("increment");
    // The largest count of files that is still in range; 0 means that not even one file is
    // accepted.
    QTest::addColumn<int>("fitting");

    QTest::newRow("one past the largest 64-bit number") << "9223372036854775806"
                                                        << "1" << 2;
    QTest::newRow("one below the lowest 64-bit number") << "-9223372036854775807"
                                                        << "-1" << 2;
    QTest::newRow("a start beyond 64 bits") << "9223372036854775808"
                                            << "0" << 0;
    QTest::newRow("400 digits") << QStringLiteral("1") + QString(400, u'0') << "1" << 0;
    // Refused even for a single file, although that file would need only the start.
    QTest::newRow("an increment beyond 64 bits") << "1"
                                                 << "99999999999999999999" << 0;
    // With 19 decimals, 1 would be 10^19 units, more than the 9223372036854775807 of a signed
    // 64-bit number.
    QTest::newRow("more decimals than can be counted") << "1"
                                                       << "0.0000000000000000001" << 0;
    // One file needs only the whole start. The second number needs three decimals, and
    // 9223372036854776 then counts as 9223372036854776000 thousandths, just over the 64-bit limit.
    QTest::newRow("a fraction too fine for its whole part") << "9223372036854776"
                                                            << "0.001" << 1;
    // The increment has 17 decimals, at which 99 becomes 9.9 * 10^18, over the limit of about 9.22
    // * 10^18. The numbers fall through 96.78, 94.56 and 92.34, all still too large, to about
    // 90.12, which fits. Testing only the last number would therefore wrongly accept five files.
    QTest::newRow("a start too large at the increment's decimals, the last numbers not") << "99"
                                                                                         << "-2.22000000000746065" << 1;
}

void TestTargetNames::numbersOutOfRange()
{
    QFETCH(QString, start);
    QFETCH(QString, increment);
    QFETCH(int, fitting);
    // With 0 fitting there is no accepted count to test, only refused ones.
    if (fitting > 0)
        QVERIFY(NumberSequence(start, increment, fitting).inRange());
    // Nor more files, though their last number may fit again.
    for (int count = fitting + 1; count <= fitting + 5; ++count)
        QVERIFY2(!NumberSequence(start, increment, count).inRange(), qPrintable(QString::number(count)));
}

void TestTargetNames::padNumber_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("previous");
    QTest::addColumn<QString>("expected");

    QTest::newRow("negative padded without sign") << "-1"
                                                  << "0000"
                                                  << "0001";
    QTest::newRow("longer than the width, unpadded") << "12345"
                                                     << "0001"
                                                     << "12345";
    QTest::newRow("as long as the width") << "1234"
                                          << "0001"
                                          << "1234";
    // A lone zero keeps its digit and is padded like other whole numbers.
    QTest::newRow("zero") << "0"
                          << "000"
                          << "000";
    // The zero before the point is dropped first, leaving .5, and then two zeros fill the width of
    // four.
    QTest::newRow("fraction without zero before the point") << "0.5"
                                                            << "0001"
                                                            << "00.5";
    QTest::newRow("empty previous") << "7"
                                    << ""
                                    << "7";
    // Only the length of the previous text matters, not whether it is a number.
    QTest::newRow("previous of any characters sets the width") << "7"
                                                               << "abc"
                                                               << "007";
    // Its magnitude does not fit a signed 64-bit number, so the sign cannot be dropped by simply
    // negating the value.
    QTest::newRow("lowest 64-bit number") << "-9223372036854775808"
                                          << "0"
                                          << "9223372036854775808";
    // 18 decimals are the most that parse. The result has 19 characters against a width of one, so
    // nothing replaces the dropped zero.
    QTest::newRow("finest fraction") << "-0.000000000000000001"
                                     << "0"
                                     << ".000000000000000001";
}

void TestTargetNames::padNumber()
{
    QFETCH(QString, number);
    QFETCH(QString, previous);
    QFETCH(QString, expected);
    const std::optional<ExactNumber> exact = TextToExactNumber(number);
    // Parsing may give no number, so this must hold before the value is dereferenced below.
    QVERIFY(exact);
    QCOMPARE(PadNumber(*exact, previous), expected);
}

void TestTargetNames::extractExtension_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");

    QTest::newRow("plain") << "REPORT.TXT"
                           << "TXT";
    // The cut is at the first dot, so a double ending stays whole.
    QTest::newRow("after the first dot") << "archive.tar.gz"
                                         << "tar.gz";
    QTest::newRow("no dot") << "README"
                            << "";
    QTest::newRow("ends in a dot") << "notes."
                                   << "";
    QTest::newRow("starts with a dot") << ".profile"
                                       << "profile";
    // Only the first dot is taken away; the second belongs to the extension.
    QTest::newRow("two dots in a row") << "a..b"
                                       << ".b";
    QTest::newRow("empty") << ""
                           << "";
}

void TestTargetNames::extractExtension()
{
    QFETCH(QString, name);
    QFETCH(QString, expected);
    QCOMPARE(ExtractExtension(QFile::encodeName(name)), QFile::encodeName(expected));
}

void TestTargetNames::newName_data()
{
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QString>("numberText");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("extensionText");
    QTest::addColumn<QString>("expected");

    QTest::newRow("own extension") << "UNTITLED"
                                   << "0001"
                                   << "REPORT.TXT"
                                   << "*"
                                   << "UNTITLED0001.TXT";
    QTest::newRow("own extension after the first dot") << "UNTITLED"
                                                       << "0001"
                                                       << "archive.tar.gz"
                                                       << "*"
                                                       << "UNTITLED0001.tar.gz";
    // Without an extension the joining dot is left out too, so the name does not end in one.
    QTest::newRow("own extension, none") << "UNTITLED"
                                         << "0001"
                                         << "README"
                                         << "*"
                                         << "UNTITLED0001";
    QTest::newRow("own extension, name ends in a dot") << "UNTITLED"
                                                       << "0001"
                                                       << "notes."
                                                       << "*"
                                                       << "UNTITLED0001";
    QTest::newRow("own extension of a hidden name") << "UNTITLED"
                                                    << "0001"
                                                    << ".profile"
                                                    << "*"
                                                    << "UNTITLED0001.profile";
    QTest::newRow("typed extension") << "UNTITLED"
                                     << "0001"
                                     << "REPORT.TXT"
                                     << "doc"
                                     << "UNTITLED0001.doc";
    QTest::newRow("empty extension leaves no dot") << "UNTITLED"
                                                   << "0001"
                                                   << "REPORT.TXT"
                                                   << ""
                                                   << "UNTITLED0001";
    // The joining dot is added whatever the text begins with, which gives two dots here.
    QTest::newRow("typed extension starting with a dot") << "UNTITLED"
                                                         << "0001"
                                                         << "REPORT.TXT"
                                                         << ".txt"
                                                         << "UNTITLED0001..txt";
    // Only a text of exactly one asterisk means the file's own extension; with a blank in front it
    // is used literally.
    QTest::newRow("blank before the asterisk is typed") << "UNTITLED"
                                                        << "0001"
                                                        << "REPORT.TXT"
                                                        << " *"
                                                        << "UNTITLED0001. *";
    QTest::newRow("two asterisks are typed") << "UNTITLED"
                                             << "0001"
                                             << "REPORT.TXT"
                                             << "**"
                                             << "UNTITLED0001.**";
    QTest::newRow("empty number text") << "UNTITLED"
                                       << ""
                                       << "REPORT.TXT"
                                       << "*"
                                       << "UNTITLED.TXT";
    QTest::newRow("prefix as typed, blanks kept") << " A B "
                                                  << "01"
                                                  << "x.y"
                                                  << "*"
                                                  << " A B 01.y";
    QTest::newRow("non-ASCII parts") << QString::fromUtf8("Été") << "01" << QString::fromUtf8("a.ñ") << "*"
                                     << QString::fromUtf8("Été01.ñ");
}

void TestTargetNames::newName()
{
    QFETCH(QString, prefix);
    QFETCH(QString, numberText);
    QFETCH(QString, fileName);
    QFETCH(QString, extensionText);
    QFETCH(QString, expected);

    QByteArray name;
    // The extension text comes before the old file name here, the reverse of the column order
    // above.
    NewName(name, QFile::encodeName(prefix), QFile::encodeName(numberText), QFile::encodeName(extensionText),
            QFile::encodeName(fileName));
    QCOMPARE(QFile::decodeName(name), expected);
}

void TestTargetNames::newNameKeepsTheBytesOfTheOwnExtension_data()
{
    // The columns are bytes rather than QString, since decoding would replace the invalid bytes
    // and hide a change to them.
    QTest::addColumn<QByteArray>("fileName");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("invalid UTF-8 extension") << QByteArray("caf\xe9.\xff\xfe") << QByteArray("UNTITLED0001.\xff\xfe");
    // The invalid bytes stand before the first dot and vanish with the rest of the old name.
    QTest::newRow("invalid UTF-8 before the dot only") << QByteArray("\xe9t\xe9.TXT") << QByteArray("UNTITLED0001.TXT");
    QTest::newRow("invalid UTF-8 without a dot") << QByteArray("\xff\xfe") << QByteArray("UNTITLED0001");
}

void TestTargetNames::newNameKeepsTheBytesOfTheOwnExtension()
{
    QFETCH(QByteArray, fileName);
    QFETCH(QByteArray, expected);
    QByteArray name;
    NewName(name, "UNTITLED", "0001", "*", fileName);
    QCOMPARE(name, expected);
}

void TestTargetNames::newNameReusesItsBuffer()
{
    // A shorter name after a longer one must not keep the longer one's tail.
    QByteArray name;
    NewName(name, "UNTITLED", "0001", "*", "archive.tar.gz");
    // The first call left 19 bytes in the buffer. Appending would give UNTITLED0001.tar.gzU2, and
    // overwriting without shortening U2TITLED0001.tar.gz.
    NewName(name, "U", "2", "", "archive.tar.gz");
    QCOMPARE(name, QByteArray("U2"));
}

// Runs the slots with a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestTargetNames)
#include "tst_targetnames.moc"
