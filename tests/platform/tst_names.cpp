#include "filesystem.h"
#include "names.h"
#include "warnings.h"

#include <QTest>

using namespace Qt::StringLiterals;

using platform::Names;

namespace {

// Copies each view into an array of its own, so the result does not depend on the buffer
// afterwards.
std::vector<QByteArray> bytesOf(const Names &names)
{
    std::vector<QByteArray> bytes;
    for (qsizetype i = 0; i < names.size(); ++i)
        bytes.push_back(names.bytes(i).toByteArray());
    return bytes;
}

} // namespace

class TestNames : public QObject
{
    Q_OBJECT

private slots:
    void init() { failOnUnexpectedWarnings(); }
    void keepsEachNamesBytes();
    void takingOutKeepsTheOthersInOrder();
    void copiesKeepTheirNames();
    void shownOnOneLine_data();
    void shownOnOneLine();
};

// Names side by side in one buffer stay apart, whatever bytes they hold; the text is decoded
// from the bytes alone.
void TestNames::keepsEachNamesBytes()
{
    Names names;
    // The second and third names look alike but differ in encoding: \xe9 alone is not UTF-8, while
    // \xc3\xa9 is. The last has no valid character at all.
    const std::vector<QByteArray> bytes{"a.txt", "caf\xe9.jpg", "caf\xc3\xa9.jpg", "b", "\xff\xfe"};
    for (const QByteArray &name : bytes)
        names.append(name);
    QCOMPARE(bytesOf(names), bytes);
    QCOMPARE(names.text(1), u"caf\ufffd.jpg"_s);
    QCOMPARE(names.text(2), u"caf\u00e9.jpg"_s);
    QCOMPARE(names.name(4).bytes, QByteArray("\xff\xfe"));
    QCOMPARE(names.name(4).text, u"\ufffd\ufffd"_s);

    Names copy;
    copy.append(names);
    copy.append(names);
    // Two times five names; index 9 is then the last name of the second copy, which is right only
    // if its offsets were moved past the first copy.
    QCOMPARE(copy.size(), 10);
    QCOMPARE(copy.bytes(9), QByteArrayView("\xff\xfe"));
}

void TestNames::shownOnOneLine_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("shown");
    QTest::newRow("plain") << QByteArray("a b~.txt") << u"a b~.txt"_s;
    QTest::newRow("UTF-8") << QByteArray("caf\xc3\xa9") << u"caf\u00e9"_s;
    QTest::newRow("not UTF-8") << QByteArray("caf\xe9") << u"caf\ufffd"_s;
    QTest::newRow("newline, carriage return, tab") << QByteArray("a\nb\rc\td") << u"a\ufffdb\ufffdc\ufffdd"_s;
    QTest::newRow("every other C0 control and DEL") << QByteArray("\x01\x1f\x7f") << u"\ufffd\ufffd\ufffd"_s;
    // Each control takes two bytes in UTF-8 but is one character, so it becomes one U+FFFD and not
    // two.
    QTest::newRow("C1 controls") << QByteArray("a\xc2\x85\xc2\x9f") << u"a\ufffd\ufffd"_s;
    QTest::newRow("line and paragraph separators") << QByteArray("a\xe2\x80\xa8\xe2\x80\xa9") << u"a\ufffd\ufffd"_s;
    QTest::newRow("no-break space and emoji stay") << QByteArray("\xc2\xa0\xf0\x9f\x98\x80") << u"\u00a0\U0001F600"_s;
}

void TestNames::shownOnOneLine()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, shown);
    QCOMPARE(platform::shownName(bytes), shown);
}

// Removing by rows, by a range and by a test, over and over: the buffer is compacted on the way,
// and every name left is still its own.
void TestNames::takingOutKeepsTheOthersInOrder()
{
    Names names;
    std::vector<QByteArray> expected;
    for (int i = 0; i < 1000; ++i) {
        expected.push_back("file" + QByteArray::number(i));
        names.append(expected.back());
    }
    for (int round = 0; round < 4; ++round) {
        // Rows 0, 3, 6 and so on, in the ascending order removeSorted() is given; 334 of the 1000
        // in the first round.
        std::vector<int> rows;
        for (int row = 0; row < names.size(); row += 3)
            rows.push_back(row);
        names.removeSorted(rows);
        // Goes from the back, so that erasing one row does not shift those still to be erased.
        for (auto row = rows.rbegin(); row != rows.rend(); ++row)
            expected.erase(expected.begin() + *row);
        QCOMPARE(bytesOf(names), expected);

        // Takes a first row and a count: rows 1 and 2 go, matching the half-open range from 1 to 3
        // below.
        names.remove(1, 2);
        expected.erase(expected.begin() + 1, expected.begin() + 3);
        // keepIf() states what stays and erase_if what goes, hence the opposite tests.
        names.keepIf([](QByteArrayView bytes) { return !bytes.endsWith("7"); });
        std::erase_if(expected, [](const QByteArray &bytes) { return bytes.endsWith("7"); });
        const QByteArray added = "new" + QByteArray::number(round);
        names.append(added);
        expected.push_back(added);
        QCOMPARE(bytesOf(names), expected);
    }
    names.removeSorted({0});
    // The size is read after row 0 has gone, so this leaves just the last name, the one appended
    // in round 3.
    names.remove(0, names.size() - 1);
    QCOMPARE(bytesOf(names), std::vector<QByteArray>{"new3"});
}

// Copies share their buffers: a change to one, a sort that moves the places where they are
// included, leaves the other as it was; a name appended from the list's own bytes survives the
// buffer's growth.
void TestNames::copiesKeepTheirNames()
{
    Names names;
    std::vector<QByteArray> expected;
    for (int i = 99; i >= 0; --i) {
        expected.push_back("IMG_" + QByteArray::number(i) + ".JPG");
        names.append(expected.back());
    }
    Names sorted = names;
    platform::sortNaturally(sorted);
    QCOMPARE(bytesOf(names), expected);
    const std::vector<QByteArray> ascending(expected.rbegin(), expected.rend());
    QCOMPARE(bytesOf(sorted), ascending);

    const Names kept = sorted;
    sorted.keepIf([](QByteArrayView bytes) { return bytes.contains('5'); });
    QCOMPARE(bytesOf(kept), ascending);
    platform::sortNaturally(names); // held alone now: sorted where it is
    QCOMPARE(bytesOf(names), ascending);

    for (int round = 0; round < 200; ++round)
        names.append(names.bytes(names.size() - 1));
    QCOMPARE(names.size(), 300);
    for (qsizetype i = 99; i < names.size(); ++i)
        QCOMPARE(names.bytes(i), QByteArrayView(ascending.back()));
}

QTEST_GUILESS_MAIN(TestNames)
#include "tst_names.moc"
