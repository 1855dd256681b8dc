/*
 * Checks NameListModel when names are appended in bulk, removed as sorted lists of rows, removed
 * singly and cleared. numberedNames() puts each row's original number in its text, so what is left
 * after a removal shows which rows went. Each test function also attaches a
 * QAbstractItemModelTester, which turns broken model signals or indexes into test failures.
 */
#include "namelistmodel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

using platform::Name;

namespace {

constexpr int ManyRows = 100000;

// The numbering can go on from an earlier batch: numberedNames(2, 100000) gives file100000 and
// file100001.
std::vector<Name> numberedNames(int count, int from = 0)
{
    std::vector<Name> names;
    names.reserve(size_t(count));
    for (int i = from; i < from + count; ++i) {
        const QByteArray bytes = "file" + QByteArray::number(i);
        names.push_back({bytes, QString::fromLatin1(bytes)});
    }
    return names;
}

} // namespace

class TestNameListModel : public QObject
{
    Q_OBJECT

private slots:
    void appendsInBulk();
    void removesSortedRows_data();
    void removesSortedRows();
    void removesOneRowAndClears();
};

void TestNameListModel::appendsInBulk()
{
    NameListModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);

    model.appendNames(numberedNames(ManyRows));
    model.appendNames(numberedNames(2, ManyRows));
    model.appendName({"last", u"last"_qs});
    model.appendNames({});

    QCOMPARE(model.rowCount(), ManyRows + 3);
    // Four calls give three signals: each batch is announced once, however large, and the empty
    // one not at all.
    QCOMPARE(inserted.size(), 3);
    // The second batch of two follows rows 0 to 99999, so its signal spans rows 100000 to 100001.
    QCOMPARE(inserted.at(1).at(1).toInt(), ManyRows);
    QCOMPARE(inserted.at(1).at(2).toInt(), ManyRows + 1);
    QCOMPARE(model.data(model.index(ManyRows + 1, 0)).toString(), u"file100001"_qs);
    QCOMPARE(model.name(ManyRows + 2).bytes, QByteArray("last"));
    QVERIFY(!model.data(model.index(0, 0), Qt::DecorationRole).isValid());
}

void TestNameListModel::removesSortedRows_data()
{
    QTest::addColumn<std::vector<int>>("rows");

    auto every = [](int step, int from = 0) {
        std::vector<int> rows;
        for (int row = from; row < ManyRows; row += step)
            rows.push_back(row);
        return rows;
    };
    QTest::newRow("nothing") << std::vector<int>{};
    QTest::newRow("first and last") << std::vector<int>{0, ManyRows - 1};
    QTest::newRow("one block in the middle") << std::vector<int>{500, 501, 502, 503};
    // Four separate blocks: 3-4, 10-12, 70000 alone, and 99998-99999, which reaches the last row.
    QTest::newRow("a few blocks") << std::vector<int>{3, 4, 10, 11, 12, 70000, 99998, 99999};
    // Rows 1, 3, 5 up to 99999: 50,000 removals with no two adjacent, so no block is longer than
    // one row.
    QTest::newRow("every other row") << every(2, 1);
    QTest::newRow("every row") << every(1);
}

void TestNameListModel::removesSortedRows()
{
    QFETCH(std::vector<int>, rows);
    NameListModel model;
    model.setNames(numberedNames(ManyRows));
    // Attached after the fill, so it watches just the removal.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);

    model.removeRowsSorted(rows);

    // The expected rows are worked out independently of the model, by marking the removed ones and
    // keeping the rest in order.
    std::vector<char> removed(ManyRows, 0);
    for (const int row : rows)
        removed[size_t(row)] = 1;
    std::vector<QByteArray> expected;
    for (int row = 0; row < ManyRows; ++row) {
        if (!removed[size_t(row)])
            expected.push_back("file" + QByteArray::number(row));
    }
    QCOMPARE(model.count(), int(expected.size()));
    for (size_t i = 0; i < expected.size(); ++i) {
        if (model.bytes(int(i)) != expected[i])
            QFAIL(qPrintable(QStringLiteral("row %1 holds %2").arg(i).arg(QString::fromLatin1(model.bytes(int(i))))));
    }
}

void TestNameListModel::removesOneRowAndClears()
{
    NameListModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setNames(numberedNames(3));
    QVERIFY(model.removeRows(1, 1));
    // Two rows are left, 0 and 1, so row 2 is out of range and the call must refuse it.
    QVERIFY(!model.removeRows(2, 1));
    QCOMPARE(model.name(1).bytes, QByteArray("file2"));
    model.clear();
    QCOMPARE(model.rowCount(), 0);
}

QTEST_GUILESS_MAIN(TestNameListModel)
#include "tst_namelistmodel.moc"
