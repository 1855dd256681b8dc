/*
 * Tests the order that platform::naturalLess and platform::sortNaturally give to file names: text
 * compared without case and with digit runs by value, then raw bytes where the text ties. Test
 * names start as byte strings, are paired with their decoded text, sorted, and turned back into
 * bytes for comparison. Fixed pairs pin down single rules, while a separately configured QCollator
 * checks generated lists under eight locales. The locale is set apart from the calls that sort, so
 * a test that needs one other than English must set it first.
 */
#include "filesystem.h"
#include "warnings.h"

#include <QCollator>
#include <QFile>
#include <QLocale>
#include <QTest>

#include <algorithm>
#include <random>

using namespace Qt::StringLiterals;

using platform::Name;

namespace {

// Both halves take part in the order: the text is compared first and the bytes settle a tie. Two
// names can share one text, as "caf\xe8" and "caf\xe9" do once their last byte is decoded to a
// replacement character.
Name nameOf(const QByteArray &bytes)
{
    return {bytes, QFile::decodeName(bytes)};
}

std::vector<Name> namesOf(const std::vector<QByteArray> &bytes)
{
    std::vector<Name> names;
    for (const QByteArray &b : bytes)
        names.push_back(nameOf(b));
    return names;
}

std::vector<QByteArray> bytesOf(const std::vector<Name> &names)
{
    std::vector<QByteArray> bytes;
    for (const Name &name : names)
        bytes.push_back(name.bytes);
    return bytes;
}

// Copies the names out of the shared buffer by index, so that a Names list can be compared
// directly with what the overload for separate Name objects returns.
std::vector<QByteArray> bytesOf(const platform::Names &names)
{
    std::vector<QByteArray> bytes;
    for (qsizetype i = 0; i < names.size(); ++i)
        bytes.push_back(names.bytes(i).toByteArray());
    return bytes;
}

// Names made of few pieces, so that prefixes, digit runs, case, accents and letters that some
// languages combine ("aa", "ch") meet often; invalid UTF-8 among them.
std::vector<QByteArray> mixedNames(int count)
{
    // Different draws can spell the same name: "a" twice gives the same bytes as "aa" once. The
    // composed \xc3\xa9 and the decomposed e\xcc\x81 differ in bytes but stand for the same
    // letter, which makes ties that only the bytes can settle.
    const QByteArray pieces[] = {"a",
                                 "A",
                                 "b",
                                 "e",
                                 "\xc3\xa9",
                                 "\xc3\x89",
                                 "e\xcc\x81",
                                 "z",
                                 "aa",
                                 "ch",
                                 "h",
                                 "I",
                                 "i",
                                 "\xc4\xb1",
                                 "\xc3\xa4",
                                 "0",
                                 "1",
                                 "9",
                                 "00",
                                 "10",
                                 "_",
                                 "-",
                                 ".",
                                 " ",
                                 "~",
                                 "\xff",
                                 "X",
                                 "ab",
                                 "12345678901234567"};
    // The fixed seed makes the names the same on each run, so a failure can be repeated. The
    // remainders below are taken directly because the standard fixes the output of mt19937 but not
    // that of its distributions.
    std::mt19937 random(7);
    std::vector<QByteArray> names;
    while (int(names.size()) < count) {
        QByteArray name;
        // One to six pieces, as random() % 6 gives 0 to 5. Six times the 17-digit piece makes 102
        // digits at most, well short of the runs added after the loop.
        for (int length = 1 + int(random() % 6); length > 0; --length)
            name += pieces[random() % std::size(pieces)];
        // Names must be distinct: the tests demand a strict order between any two, which equal
        // names cannot have.
        if (std::find(names.begin(), names.end(), name) == names.end())
            names.push_back(name);
    }
    // Digit runs too long for the shortcut, beside shorter ones.
    names.push_back(QByteArray(205, '7'));
    // The three added runs have 205, 199 and 211 digits. They come on top of count, so
    // mixedNames(600) returns 603 names.
    names.push_back(QByteArray(199, '7') + "a");
    names.push_back("7" + QByteArray(210, '0') + "b");
    return names;
}

} // namespace

// Qt Test finds the private slots by name: a slot ending in _data fills the table for the slot of
// the same name without the suffix, which then runs once per row. The tests share no fields, only
// the collation locale.
class TestNaturalOrder : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void order_data();
    void order();
    void sortAgreesWithTheCollator_data();
    void sortAgreesWithTheCollator();
    void isATotalOrder();
    void namesNearlyInOrder_data();
    void namesNearlyInOrder();
};

void TestNaturalOrder::init()
{
    failOnUnexpectedWarnings();
    // Runs before each test function and again before each data row, so the Danish or Turkish
    // locale of one row does not carry over to the next. isATotalOrder sets no locale itself and
    // relies on this one.
    platform::setCollationLocale(QLocale(QLocale::English));
}

void TestNaturalOrder::order_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QByteArray>("first");
    QTest::addColumn<QByteArray>("second");

    const QString en = QStringLiteral("en");
    QTest::newRow("digit runs by value") << en << QByteArray("IMG_2.jpg") << QByteArray("IMG_10.jpg");
    // Plain byte order would give the reverse, as 'B' (0x42) is below 'a' (0x61).
    QTest::newRow("case-insensitive") << en << QByteArray("apple") << QByteArray("Banana");
    QTest::newRow("case-insensitive around numbers") << en << QByteArray("img_9") << QByteArray("IMG_10");
    // The first differing digits, 9 and 0, point the wrong way; the longer run wins because 19 is
    // less than 100. In the next row the runs are equally long, so the first differing digit is
    // enough: 12 before 123.
    QTest::newRow("difference inside a run, shorter run") << en << QByteArray("x19") << QByteArray("x100");
    QTest::newRow("difference inside a run, equal lengths") << en << QByteArray("a0012") << QByteArray("a0123");
    QTest::newRow("runs of one length, zero padded")
        << en << QByteArray("Photo 00123.JPG") << QByteArray("Photo 00456.jpg");
    QTest::newRow("leading zeros do not change the value") << en << QByteArray("a01") << QByteArray("a2");
    // Both runs are worth 1, so the text ties and the bytes decide at the second character: '0'
    // (0x30) comes before '1' (0x31).
    QTest::newRow("equal values: bytes decide") << en << QByteArray("a01") << QByteArray("a1");
    QTest::newRow("equal values, more zeros: bytes decide") << en << QByteArray("a001") << QByteArray("a01");
    QTest::newRow("zero and zeros: bytes decide") << en << QByteArray("x0") << QByteArray("x00");
    QTest::newRow("first run decides before zeros") << en << QByteArray("a01b1") << QByteArray("a1b2");
    QTest::newRow("only case differs: bytes decide") << en << QByteArray("A.txt") << QByteArray("a.txt");
    // Twenty nines already exceed the largest 64-bit value, about 1.8e19, so a run converted to
    // such an integer would overflow here.
    QTest::newRow("runs beyond 64 bits") << en << QByteArray("x99999999999999999999")
                                         << QByteArray("x100000000000000000000");
    // The first 24 bytes are the same, so a comparison that looks only at a fixed short start of
    // the name cannot tell these apart. Case must still be ignored at the end, where 'B' is the
    // lower byte.
    QTest::newRow("long names alike to their ends")
        << en << QByteArray("IMG_1234567890123456789_a") << QByteArray("IMG_1234567890123456789_B");
    QTest::newRow("shorter prefix first") << en << QByteArray("file") << QByteArray("file.txt");
    QTest::newRow("digits before letters") << en << QByteArray("1abc") << QByteArray("abc");
    QTest::newRow("punctuation before digits") << en << QByteArray("a.b") << QByteArray("a1");
    QTest::newRow("symbols before digits") << en << QByteArray("a~") << QByteArray("a0");
    QTest::newRow("a blank before punctuation") << en << QByteArray("a b") << QByteArray("a_b");
    QTest::newRow("punctuation in the collator's order") << en << QByteArray("a_b") << QByteArray("a-b");
    QTest::newRow("accented beside its letter, before z") << en << QByteArray("\xc3\xa9mile") << QByteArray("zebra");
    QTest::newRow("plain letter before accented") << en << QByteArray("emile") << QByteArray("\xc3\xa9mile");
    // The accent on the first letter matters only if the letters all agree. Here e is less than f
    // at the end, which outweighs the accent at the start.
    QTest::newRow("letters count before accents") << en << QByteArray("\xc3\xa9mile") << QByteArray("emilf");
    QTest::newRow("accented, only case differs: bytes decide")
        << en << QByteArray("\xc3\x89mile") << QByteArray("\xc3\xa9mile");
    // The literals are split because a hex escape takes in all hex digits that follow: without the
    // break, the c of "cole" and the C of "COLE2" would become part of the escape.
    QTest::newRow("accented without case") << en
                                           << QByteArray("\xc3\xa9"
                                                         "cole")
                                           << QByteArray("\xc3\x89"
                                                         "COLE2");
    QTest::newRow("decomposed accent beside composed")
        << en << QByteArray("e\xcc\x81mile") << QByteArray("\xc3\xa9mile");
    QTest::newRow("accented names, numbers by value")
        << en << QByteArray("\xc3\xa9t\xc3\xa9 9") << QByteArray("\xc3\xa9t\xc3\xa9 10");
    QTest::newRow("Greek after Latin") << en << QByteArray("zebra") << QByteArray("\xce\xb1\xce\xbb\xcf\x86\xce\xb1");
    // Both bad bytes are shown as the same replacement character, so the first text is a prefix of
    // the second and comes first, although its raw byte \xe9 is the higher one.
    QTest::newRow("invalid UTF-8 by its shown text") << en << QByteArray("caf\xe9") << QByteArray("caf\xe8x");
    QTest::newRow("invalid bytes after letters") << en << QByteArray("cafz") << QByteArray("caf\xe9");
    QTest::newRow("invalid bytes after Greek") << en << QByteArray("\xce\xa9") << QByteArray("\xff\xfe");
    QTest::newRow("same shown text: bytes decide") << en << QByteArray("caf\xe8") << QByteArray("caf\xe9");

    // Where the locale's letters differ from English, its order holds for ASCII names too.
    QTest::newRow("Danish: aa after z") << u"da"_s << QByteArray("zebra") << QByteArray("aarhus");
    QTest::newRow("Czech: ch after h") << u"cs"_s << QByteArray("hz") << QByteArray("ch");
    QTest::newRow("Turkish: I before i") << u"tr"_s << QByteArray("Iz") << QByteArray("ia");
    QTest::newRow("Swedish: a-umlaut after z") << u"sv"_s << QByteArray("zebra") << QByteArray("\xc3\xa4pple");
    QTest::newRow("German: a-umlaut beside a") << u"de"_s << QByteArray("\xc3\xa4pfel") << QByteArray("b");
    // Byte order would put "IMG_10" first, so these two rows show that the C locale does not fall
    // back to comparing bytes.
    QTest::newRow("C: numbers by value") << u"C"_s << QByteArray("IMG_2") << QByteArray("IMG_10");
    QTest::newRow("C: accented beside its letter") << u"C"_s << QByteArray("\xc3\xa9mile") << QByteArray("zebra");
}

void TestNaturalOrder::order()
{
    QFETCH(QString, locale);
    QFETCH(QByteArray, first);
    QFETCH(QByteArray, second);
    platform::setCollationLocale(QLocale(locale));

    QVERIFY(platform::naturalLess(nameOf(first), nameOf(second)));
    // Asking both ways round catches a comparison that answers true for either order, which a sort
    // cannot work with.
    QVERIFY(!platform::naturalLess(nameOf(second), nameOf(first)));
    // The pair goes in the wrong way round, so a sort that leaves its input alone fails.
    std::vector<Name> names = namesOf({second, first});
    platform::sortNaturally(names);
    // The parentheses keep the comma inside the braces from being read by the macro as a separator
    // between its arguments.
    QCOMPARE(bytesOf(names), (std::vector<QByteArray>{first, second}));
}

void TestNaturalOrder::sortAgreesWithTheCollator_data()
{
    QTest::addColumn<QString>("locale");
    for (const char *locale : {"en", "da", "cs", "tr", "sv", "de", "fr", "ja"})
        QTest::newRow(locale) << QString::fromLatin1(locale);
}

// The sort takes shortcuts for ASCII names; whatever the names, its order is the collator's
// (numbers by value, case ignored), then the bytes.
void TestNaturalOrder::sortAgreesWithTheCollator()
{
    QFETCH(QString, locale);
    platform::setCollationLocale(QLocale(locale));
    // The braces matter: with parentheses this line would declare a function taking a QLocale
    // named locale, not a collator.
    QCollator collator{QLocale(locale)};
    collator.setNumericMode(true);
    collator.setCaseSensitivity(Qt::CaseInsensitive);

    // Mostly non-ASCII names, and mostly ASCII ones with a few others among them.
    const std::vector<QByteArray> mixed = mixedNames(600);
    std::vector<QByteArray> mostlyAscii;
    for (size_t i = 0; i < mixed.size(); ++i) {
        // Every 40th name stays whatever it holds, which is 16 of the 603; the others stay only if
        // they are ASCII. As a signed char, a byte from 0x80 up is negative and fails c > 0.
        if (i % 40 == 0 || std::all_of(mixed[i].begin(), mixed[i].end(), [](char c) { return c > 0; }))
            mostlyAscii.push_back(mixed[i]);
    }
    // ASCII alone with short digit runs, sorted by the keys only; many names sharing their first 16 bytes of key and
    // many whose keys tie (case, leading zeros).
    std::vector<QByteArray> ascii;
    std::copy_if(mixed.begin(), mixed.end(), std::back_inserter(ascii), [](const QByteArray &name) {
        // The size limit drops the names with the very long digit runs that mixedNames adds last.
        return name.size() < 100 && std::all_of(name.begin(), name.end(), [](char c) { return c > 0; });
    });
    for (int i = 0; i < 300; ++i) {
        // 37 and 1000 share no factor, so the 300 numbers all differ while arriving out of order:
        // 0, 37, 74 and so on to 999 at i = 27, then 36. For i = 1 the two names are "Holiday
        // photo 37.jpg" and "IMG_037".
        const QByteArray number = QByteArray::number(i * 37 % 1000);
        ascii.push_back((i % 3 ? "Holiday photo " : "holiday PHOTO ") + number + (i % 2 ? ".jpg" : ".JPG"));
        ascii.push_back("IMG_" + QByteArray(i % 4, '0') + number);
    }
    for (const std::vector<QByteArray> &bytes : {mixed, mostlyAscii, ascii}) {
        std::vector<Name> names = namesOf(bytes);
        platform::sortNaturally(names);
        // The lists the windows show hold their names in one buffer: they sort alike.
        platform::Names buffer(namesOf(bytes));
        platform::sortNaturally(buffer);
        QCOMPARE(bytesOf(buffer), bytesOf(names));

        // Compares the contents regardless of order. Without this, a sort that lost a name or
        // wrote one twice in place of another could still pass the check of neighbours below or
        // fail it with a misleading message.
        std::vector<QByteArray> sorted = bytesOf(names), expected = bytes;
        std::sort(sorted.begin(), sorted.end());
        std::sort(expected.begin(), expected.end());
        QCOMPARE(sorted, expected);
        // Checking neighbours is enough, since the collator's order with bytes as tie-break is
        // transitive. The byte comparison is strict, so two equal names side by side would fail.
        for (size_t i = 1; i < names.size(); ++i) {
            const Name &a = names[i - 1], &b = names[i];
            const int order = collator.compare(a.text, b.text);
            QVERIFY2(order < 0 || (order == 0 && a.bytes < b.bytes), (a.bytes + " / " + b.bytes).constData());
        }
    }
}

void TestNaturalOrder::isATotalOrder()
{
    // Names the shortcut takes and names it leaves to the collator, meeting each other.
    std::vector<QByteArray> bytes = {"a",
                                     "A",
                                     "a1",
                                     "a01",
                                     "a001",
                                     "A1",
                                     "a2",
                                     "a10",
                                     "a.1",
                                     "a 1",
                                     "b",
                                     "B01",
                                     "_x",
                                     "9",
                                     "09",
                                     "10",
                                     "\xc3\xa9",
                                     "\xc3\x89",
                                     "e",
                                     "\xc3\xa9"
                                     "1",
                                     "z",
                                     "caf\xe9",
                                     "caf\xe9"
                                     "1",
                                     "\xff",
                                     "\xfe",
                                     "\xf0\x9f\x98\x80",
                                     "x0",
                                     "x00",
                                     "x0y"};
    for (const QByteArray &name : mixedNames(60)) {
        // A repeated name would sit at another address, pass the &a == &b test below and then
        // fail, as neither copy is less than the other.
        if (std::find(bytes.begin(), bytes.end(), name) == bytes.end())
            bytes.push_back(name);
    }
    const std::vector<Name> names = namesOf(bytes);

    for (const Name &a : names) {
        QVERIFY2(!platform::naturalLess(a, a), a.bytes.constData());
        for (const Name &b : names) {
            if (&a == &b)
                continue;
            // Exactly one way round, for every two different names.
            QVERIFY2(platform::naturalLess(a, b) != platform::naturalLess(b, a),
                     (a.bytes + " / " + b.bytes).constData());
            // The work grows with the cube of the list: at most 29 + 63 = 92 names give under
            // 800,000 triples. c may be a or b again; the condition is then false for a correct
            // order and nothing is checked.
            for (const Name &c : names) {
                if (platform::naturalLess(a, b) && platform::naturalLess(b, c))
                    QVERIFY2(platform::naturalLess(a, c), (a.bytes + " < " + b.bytes + " < " + c.bytes).constData());
            }
        }
    }
}

void TestNaturalOrder::namesNearlyInOrder_data()
{
    QTest::addColumn<bool>("reversed"); // the expected order, or its reverse,
    QTest::addColumn<int>("moved");     // with one name moved from this place
    QTest::addColumn<int>("to");        // to this one (-1: nothing moved)
    QTest::newRow("in order") << false << 0 << -1;
    QTest::newRow("reversed") << true << 0 << -1;
    QTest::newRow("the last first") << false << 299 << 0;
    QTest::newRow("two neighbours swapped") << false << 151 << 150;
    // Gives a, a1, a01, IMG_3 and so on: a01 and a1 tie as text, so only the byte comparison shows
    // that the list is out of order.
    QTest::newRow("a tie undone: a01 after a1") << false << 1 << 2;
    // Reversed, the list ends in a1, a01, a; the move turns that into a01, a1, a. Simply reversing
    // the whole list would then leave a1 before a01, so the tie must be noticed.
    QTest::newRow("reversed but for a tie") << true << 298 << 297;
    QTest::newRow("reversed but for the first") << true << 299 << 0;
}

// A list in order or nearly so, or in the reverse order: as a folder lists the files in the order
// they were made, or newest first.
void TestNaturalOrder::namesNearlyInOrder()
{
    QFETCH(bool, reversed);
    QFETCH(int, moved);
    QFETCH(int, to);
    platform::setCollationLocale(QLocale(u"en"_s));
    std::vector<QByteArray> bytes{"a", "a01", "a1"};
    // Starting at 3 makes the index of each of these names equal its number, up to IMG_299 at 299,
    // so the rows' places can be read as file numbers when the list is not reversed.
    for (int i = 3; i < 300; ++i)
        bytes.push_back("IMG_" + QByteArray::number(i) + (i % 2 ? ".jpg" : ".JPG"));
    std::vector<Name> expected = namesOf(bytes);
    platform::sortNaturally(expected);
    // Confirms that the hand-written list really is in order before it serves as the expected
    // result for the shuffled ones.
    QCOMPARE(bytesOf(expected), bytes);

    std::vector<QByteArray> given = bytes;
    if (reversed)
        std::reverse(given.begin(), given.end());
    if (to >= 0) {
        // Copied before the erase, which would otherwise destroy it. The insertion counts places
        // in the shortened list, so the name ends up exactly at index to, whether it moves forward
        // or back.
        const QByteArray name = given[size_t(moved)];
        given.erase(given.begin() + moved);
        given.insert(given.begin() + to, name);
    }
    std::vector<Name> names = namesOf(given);
    platform::sortNaturally(names);
    QCOMPARE(bytesOf(names), bytes);
    platform::Names buffer(namesOf(given));
    platform::sortNaturally(buffer);
    QCOMPARE(bytesOf(buffer), bytes);
}

// Supplies a main() with a QCoreApplication, so no display is needed. The .moc file is included
// below because the Q_OBJECT class is defined in a source file, not a header.
QTEST_GUILESS_MAIN(TestNaturalOrder)
#include "tst_naturalorder.moc"
