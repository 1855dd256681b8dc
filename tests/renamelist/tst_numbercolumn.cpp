// The number column made on demand shows what adding the step row by row shows, rounding
// included, on rows on either side of the running values it keeps.
#include "numbercolumn.h"
#include "numbers.h"
#include "warnings.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

#include <cmath>

class TestNumberColumn : public QObject
{
    Q_OBJECT

private slots:
    void init() { failOnUnexpectedWarnings(); }
    void rowsAreTheRunningSums_data();
    void rowsAreTheRunningSums();
    void stepTooLargeLeavesTheColumn();
};

void TestNumberColumn::rowsAreTheRunningSums_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("increment");
    QTest::addColumn<int>("count");
    QTest::newRow("0001 1") << "0001"
                            << "0001" << 1000;
    QTest::newRow("10 -3: below zero") << "10"
                                       << "-3" << 600;
    QTest::newRow("0.1 1: every sum rounded") << "0.1"
                                              << "1" << 2000;
    QTest::newRow("2^53 + 1: the sums stop growing") << "9007199254740993"
                                                     << "1" << 700;
    QTest::newRow("near the largest double") << QString(308, QLatin1Char('9')) << "4611686018427387904" << 300;
    QTest::newRow("1.5 2.5: step rounded to even") << "1.5"
                                                   << "2.5" << 513;
    QTest::newRow("one row") << "7"
                             << "abc" << 1;
    QTest::newRow("none") << "1"
                          << "1" << 0;
}

void TestNumberColumn::rowsAreTheRunningSums()
{
    QFETCH(QString, start);
    QFETCH(QString, increment);
    QFETCH(int, count);
    NumberColumn column;
    QAbstractItemModelTester tester(&column, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QSignalSpy reset(&column, &QAbstractItemModel::modelReset);

    QVERIFY(column.redraw(start, increment, count));

    QCOMPARE(reset.size(), 1);
    QCOMPARE(column.rowCount(), count);
    const double step = double(*RoundToInteger(TextToNumber(increment)));
    double value = TextToNumber(start);
    for (int row = 0; row < count; ++row, value += step) {
        const QString shown = column.index(row, 0).data().toString();
        if (shown != NumberDisplayText(value))
            QFAIL(qPrintable(QStringLiteral("row %1 shows %2, not %3").arg(row).arg(shown, NumberDisplayText(value))));
    }
    QVERIFY(!column.index(0, 0).data(Qt::DecorationRole).isValid());
    column.clear();
    QCOMPARE(column.rowCount(), 0);
}

void TestNumberColumn::stepTooLargeLeavesTheColumn()
{
    NumberColumn column;
    QVERIFY(column.redraw("5", "-1", 3));
    QSignalSpy reset(&column, &QAbstractItemModel::modelReset);
    QVERIFY(!column.redraw("1", "99999999999999999999", 10));
    QCOMPARE(reset.size(), 0);
    QCOMPARE(column.rowCount(), 3);
    QCOMPARE(column.text(2), QStringLiteral(" 3"));
}

QTEST_GUILESS_MAIN(TestNumberColumn)
#include "tst_numbercolumn.moc"
