// The rename list without its window: entries kept by their bytes, a name listed once, a removed
// name free to come back, and a column that stays as it was when its numbers are too large; after
// each change its entries and its duplicate table agree.
#include "namelistmodel.h"
#include "numbercolumn.h"
#include "renamelist.h"

#include "warnings.h"

#include <QTest>

#include <algorithm>
#include <iterator>
#include <numeric>

class TestRenameListEntries : public QObject
{
    Q_OBJECT

private slots:
    void init() { failOnUnexpectedWarnings(); }
    void namesAreTheirBytes();
    void removedNameCanComeBack();
    void manyNamesListedOnceEach();
    void unlistedRowsJoinTheTable();
    void columnTooLargeIsEmpty();
};

namespace {
std::vector<platform::Name> named(std::initializer_list<QByteArray> bytes)
{
    std::vector<platform::Name> names;
    for (const QByteArray &name : bytes)
        names.push_back({name, QString::fromUtf8(name)});
    return names;
}

std::vector<QByteArray> listed(const RenameList &list)
{
    std::vector<QByteArray> names;
    for (qsizetype i = 0; i < list.names().size(); ++i)
        names.push_back(list.names().bytes(i).toByteArray());
    return names;
}

QStringList shown(const QAbstractItemModel *column)
{
    QStringList rows;
    for (int row = 0; row < column->rowCount(); ++row)
        rows << column->index(row, 0).data().toString();
    return rows;
}
} // namespace

void TestRenameListEntries::namesAreTheirBytes()
{
    QObject owner;
    RenameList list(&owner);
    // Two names that are not valid UTF-8 and show the same text are two files.
    list.append(named({"A.TXT", "caf\xe9", "caf\xff"}));
    QVERIFY(list.isConsistent());
    list.append(named({"A.TXT", "B.TXT"}));
    QVERIFY(list.isConsistent());
    QCOMPARE(listed(list), (std::vector<QByteArray>{"A.TXT", "caf\xe9", "caf\xff", "B.TXT"}));
    QCOMPARE(list.entries()->rowCount(), 4);
    QVERIFY(list.contains("caf\xff"));
    QVERIFY(!list.contains("caf"));
}

void TestRenameListEntries::removedNameCanComeBack()
{
    QObject owner;
    RenameList list(&owner);
    list.append(named({"A", "B", "C", "D"}));
    QVERIFY(list.isConsistent());
    list.remove({1, 3});
    QVERIFY(list.isConsistent());
    QCOMPARE(listed(list), (std::vector<QByteArray>{"A", "C"}));
    QVERIFY(!list.contains("B"));
    list.append(named({"D", "C", "B"}));
    QVERIFY(list.isConsistent());
    QCOMPARE(listed(list), (std::vector<QByteArray>{"A", "C", "D", "B"}));
    list.clear();
    QVERIFY(list.isConsistent());
    QCOMPARE(list.count(), 0);
    list.append(named({"A"}));
    QVERIFY(list.isConsistent());
    QCOMPARE(list.count(), 1);
}

// Enough names that the index grows and its slots collide: each name stays listed once through
// transfers that repeat names (within one transfer too), removals and a transfer of them all again.
void TestRenameListEntries::manyNamesListedOnceEach()
{
    QObject owner;
    RenameList list(&owner);
    std::vector<QByteArray> expected;
    platform::Names first; // the files of one folder, into the empty list
    platform::Names again; // a transfer that repeats them, within itself too
    for (int i = 0; i < 3000; ++i) {
        const QByteArray name = "IMG_" + QByteArray::number(i % 2000) + ".JPG";
        again.append(name);
        if (i < 2000) {
            first.append(name);
            expected.push_back(name);
        }
    }
    list.append(first);
    QVERIFY(list.isConsistent());
    QCOMPARE(listed(list), expected);
    list.append(again);
    QVERIFY(list.isConsistent());
    QCOMPARE(listed(list), expected);

    std::vector<int> rows;
    for (int row = 0; row < 2000; row += 7)
        rows.push_back(row);
    list.remove(rows);
    QVERIFY(list.isConsistent());
    std::vector<QByteArray> removed;
    for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
        removed.insert(removed.begin(), expected[size_t(*row)]);
        expected.erase(expected.begin() + *row);
    }
    QCOMPARE(listed(list), expected);
    for (const QByteArray &name : removed)
        QVERIFY2(!list.contains(name), name.constData());
    QVERIFY(list.contains(expected.back()));

    list.append(again); // only the names taken out come back, once each, at the end, in the order given
    QVERIFY(list.isConsistent());
    expected.insert(expected.end(), removed.begin(), removed.end());
    QCOMPARE(listed(list), expected);
    QCOMPARE(list.entries()->rowCount(), 2000);
}

// Rows found unlisted one by one, then appended with no second test: the table takes them where
// it has room and is made again where it has not, and each name is still found once.
void TestRenameListEntries::unlistedRowsJoinTheTable()
{
    QObject owner;
    NameListModel files(&owner);
    platform::Names folder;
    for (int i = 0; i < 40; ++i)
        folder.append("IMG_" + QByteArray::number(i) + ".JPG");
    files.setNames(folder);
    RenameList list(&owner);
    list.appendRows(files, {5});
    const auto transfer = [&](const std::vector<int> &rows) {
        std::vector<int> unlisted;
        std::copy_if(rows.begin(), rows.end(), std::back_inserter(unlisted),
                     [&](int row) { return !list.contains(files.bytes(row)); });
        list.appendUnlisted(files, unlisted);
    };
    transfer({2, 5, 7}); // room in the table for both
    QVERIFY(list.isConsistent());
    std::vector<int> all(40);
    std::iota(all.begin(), all.end(), 0);
    transfer(all); // beyond the table's room
    QVERIFY(list.isConsistent());
    transfer(all);
    QVERIFY(list.isConsistent());
    std::vector<QByteArray> expected{"IMG_5.JPG", "IMG_2.JPG", "IMG_7.JPG"};
    for (int i = 0; i < 40; ++i) {
        if (i != 2 && i != 5 && i != 7)
            expected.push_back("IMG_" + QByteArray::number(i) + ".JPG");
    }
    QCOMPARE(listed(list), expected);
}

void TestRenameListEntries::columnTooLargeIsEmpty()
{
    QObject owner;
    RenameList list(&owner);
    list.append(named({"A", "B"}));
    QVERIFY(list.isConsistent());
    QVERIFY(list.redrawNumbers("0001", "2"));
    QCOMPARE(shown(list.numbers()), (QStringList{" 1", " 3"}));
    QVERIFY(!list.redrawNumbers("1", "99999999999999999999"));
    QCOMPARE(shown(list.numbers()), QStringList());
    QCOMPARE(list.count(), 2);
    QCOMPARE(list.lastNumber("0001", "2"), std::optional<std::int64_t>(3));
    QCOMPARE(list.lastNumber("9223372036854775000", "1000"), std::nullopt);
}

QTEST_GUILESS_MAIN(TestRenameListEntries)
#include "tst_renamelistentries.moc"
