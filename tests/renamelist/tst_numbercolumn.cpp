// The number column made on demand: row k shows start + k * the rounded increment, exactly, on
// every row however many there are; numbers that cannot be counted empty it.
#include "numbercolumn.h"
#include "numbers.h"
#include "warnings.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

// Both tests are table-driven and put a QAbstractItemModelTester on the column before the first
// redraw, so a row count that disagrees with the model's signals fails the test as well as a wrong
// text.
class TestNumberColumn : public QObject
{
    Q_OBJECT

private slots:
    void init() { failOnUnexpectedWarnings(); }
    void rowsAreTheRunningSums_data();
    void rowsAreTheRunningSums();
    void numbersTooLargeEmptyTheColumn_data();
    void numbersTooLargeEmptyTheColumn();
};

// A row's expected text is the start plus k steps: for 10 and -3 with 600 rows, the last has k =
// 599, so 10 - 1797 = -1787. Numbers above zero carry a space where the minus sign would stand.
void TestNumberColumn::rowsAreTheRunningSums_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("increment");
    QTest::addColumn<int>("count");
    QTest::addColumn<QStringList>("rows"); // the first rows, then the last one
    QTest::newRow("0001 1") << "0001"
                            << "0001" << 1000 << QStringList{" 1", " 2", " 1000"};
    QTest::newRow("10 -3: below zero") << "10"
                                       << "-3" << 600 << QStringList{" 10", " 7", " 4", " 1", "-2", "-1787"};
    QTest::newRow("0.1 1: no sum drifts") << "0.1"
                                          << "1" << 100001 << QStringList{" .1", " 1.1", " 100000.1"};
    QTest::newRow("past 10^15, every row its own")
        << "1000000000000001"
        << "1" << 3 << QStringList{" 1000000000000001", " 1000000000000002", " 1000000000000003"};
    // A double cannot hold 2^53 + 1, so sums made in doubles would repeat or skip values here. The
    // last row is 9007199254740993 + 699.
    QTest::newRow("2^53 + 1 goes on growing")
        << "9007199254740993"
        << "1" << 700 << QStringList{" 9007199254740993", " 9007199254740994", " 9007199254741692"};
    // Row 807 is 9223372036854775000 + 807, exactly the largest signed 64-bit value; one row more
    // is a failing case in the other table.
    QTest::newRow("up to the largest 64-bit number")
        << "9223372036854775000"
        << "1" << 808 << QStringList{" 9223372036854775000", " 9223372036854775807"};
    // The half rounds to the even neighbour, so 2.5 steps by 2 and not 3, while the start keeps
    // its fraction: 1.5 + 512 * 2 = 1025.5.
    QTest::newRow("1.5 2.5: step rounded to even") << "1.5"
                                                   << "2.5" << 513 << QStringList{" 1.5", " 3.5", " 1025.5"};
    // A single row has k = 0, so an increment that is no number has no effect on what is shown.
    QTest::newRow("one row") << "7"
                             << "abc" << 1 << QStringList{" 7"};
    QTest::newRow("none") << "1"
                          << "1" << 0 << QStringList{};
}

void TestNumberColumn::rowsAreTheRunningSums()
{
    QFETCH(QString, start);
    QFETCH(QString, increment);
    QFETCH(int, count);
    QFETCH(QStringList, rows);
    NumberColumn column;
    QAbstractItemModelTester tester(&column, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QSignalSpy reset(&column, &QAbstractItemModel::modelReset);

    QVERIFY(column.redraw(start, increment, count));

    // One redraw must give exactly one reset, also when the count is 0.
    QCOMPARE(reset.size(), 1);
    QCOMPARE(column.rowCount(), count);
    QStringList shown;
    for (int row = 0; row < count; ++row) {
        // Takes the leading rows and the final one, to match the layout of the expected list. With
        // one expected text the first condition never holds and the row comes in as the last.
        if (row < rows.size() - 1 || row == count - 1)
            shown << column.index(row, 0).data().toString();
    }
    QCOMPARE(shown, rows);
    if (count > 0)
        QVERIFY(!column.index(0, 0).data(Qt::DecorationRole).isValid());
    column.clear();
    QCOMPARE(column.rowCount(), 0);
}

void TestNumberColumn::numbersTooLargeEmptyTheColumn_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("increment");
    QTest::addColumn<int>("count");
    QTest::newRow("a step beyond 64 bits") << "1"
                                           << "99999999999999999999" << 10;
    // Row 808 would be 9223372036854775808, one past the largest signed 64-bit value, though the
    // start and the step both fit.
    QTest::newRow("the last row beyond 64 bits") << "9223372036854775000"
                                                 << "1" << 809;
    QTest::newRow("a start beyond a double") << QString(400, QLatin1Char('9')) << "1" << 1;
    QTest::newRow("more decimals than can be counted") << ".0000000000000000001"
                                                       << "1" << 2;
}

void TestNumberColumn::numbersTooLargeEmptyTheColumn()
{
    QFETCH(QString, start);
    QFETCH(QString, increment);
    QFETCH(int, count);
    NumberColumn column;
    QAbstractItemModelTester tester(&column, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // The column is filled first, so the row count of 0 below shows that the failed redraw took
    // the old rows away.
    QVERIFY(column.redraw("5", "-1", count));
    QVERIFY(!column.redraw(start, increment, count));
    QCOMPARE(column.rowCount(), 0);
    // Numbers that fit again fill it again.
    QVERIFY(column.redraw("5", "-1", count));
    QCOMPARE(column.rowCount(), count);
    // The last row is 5 less one per step: with 10 rows it is 5 - 9 = -4.
    QCOMPARE(column.text(count - 1), NumberDisplayText(ExactNumber{5 - (count - 1), 0}));
}

QTEST_GUILESS_MAIN(TestNumberColumn)
#include "tst_numbercolumn.moc"
