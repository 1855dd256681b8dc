// The rename list without its window: entries kept by their bytes, a name listed once, a removed
// name free to come back, and a column that stays as it was when its numbers are too large.
#include "namelistmodel.h"
#include "numbercolumn.h"
#include "renamelist.h"

#include "warnings.h"

#include <QTest>

class TestRenameListEntries : public QObject
{
    Q_OBJECT

private slots:
    void init() { failOnUnexpectedWarnings(); }
    void namesAreTheirBytes();
    void removedNameCanComeBack();
    void columnTooLargeStaysAsItWas();
};

namespace {
std::vector<platform::Name> named(std::initializer_list<QByteArray> bytes)
{
    std::vector<platform::Name> names;
    for (const QByteArray &name : bytes)
        names.push_back({name, QString::fromUtf8(name)});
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
    list.append(named({"A.TXT", "B.TXT"}));
    QCOMPARE(list.names(), (std::vector<QByteArray>{"A.TXT", "caf\xe9", "caf\xff", "B.TXT"}));
    QCOMPARE(list.entries()->rowCount(), 4);
    QVERIFY(list.contains("caf\xff"));
    QVERIFY(!list.contains("caf"));
}

void TestRenameListEntries::removedNameCanComeBack()
{
    QObject owner;
    RenameList list(&owner);
    list.append(named({"A", "B", "C", "D"}));
    list.remove({1, 3});
    QCOMPARE(list.names(), (std::vector<QByteArray>{"A", "C"}));
    QVERIFY(!list.contains("B"));
    list.append(named({"D", "C", "B"}));
    QCOMPARE(list.names(), (std::vector<QByteArray>{"A", "C", "D", "B"}));
    list.clear();
    QCOMPARE(list.count(), 0);
    list.append(named({"A"}));
    QCOMPARE(list.count(), 1);
}

void TestRenameListEntries::columnTooLargeStaysAsItWas()
{
    QObject owner;
    RenameList list(&owner);
    list.append(named({"A", "B"}));
    QVERIFY(list.redrawNumbers("0001", "2"));
    QCOMPARE(shown(list.numbers()), (QStringList{" 1", " 3"}));
    QVERIFY(!list.redrawNumbers("1", "99999999999999999999"));
    QCOMPARE(shown(list.numbers()), (QStringList{" 1", " 3"}));
    QCOMPARE(list.lastNumber("0001", "2"), std::optional<std::int64_t>(3));
    QCOMPARE(list.lastNumber("9223372036854775000", "1000"), std::nullopt);
}

QTEST_GUILESS_MAIN(TestRenameListEntries)
#include "tst_renamelistentries.moc"
