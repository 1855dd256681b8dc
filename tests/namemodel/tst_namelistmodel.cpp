/*
 * Drives a list model of file names through appends and removals and checks both what is left and
 * which signals announced it. The names are numbered by their starting row, so a name such as
 * file150 tells where its row began, however far it has moved since. A model tester is attached to
 * each model and fails the test when the signals and the contents disagree. The last test also
 * puts a list view on the model, since the current row, the selection and the anchor of
 * Shift+clicks must follow their files through a removal.
 */
#include "namelistmodel.h"

#include "uidriver.h"
#include "warnings.h"

#include <QAbstractItemModelTester>
#include <QListView>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

using platform::Name;

namespace {

// Expectations below spell out rows 99998 and 99999 and the name file100001, so they have to
// change along with this count.
constexpr int ManyRows = 100000;

// The number runs from the given start, not from zero: a count of 2 from 100000 gives file100000
// and file100001, which continue a list already filled that far.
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
    void init() { failOnUnexpectedWarnings(); }
    void appendsInBulk();
    void removesSortedRows_data();
    void removesSortedRows();
    void removesOneRowAndClears();
    void removalKeepsCurrentRowAndAnchor_data();
    void removalKeepsCurrentRowAndAnchor();
};

// Three appends bring rows and the fourth is empty. One insertion signal for each filled append
// shows that a block is announced whole, not row by row.
void TestNameListModel::appendsInBulk()
{
    NameListModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);

    model.appendNames(numberedNames(ManyRows));
    model.appendNames(numberedNames(2, ManyRows));
    model.appendNames(std::vector<Name>{{"last", QStringLiteral("last")}});
    // An empty append must stay silent: an insertion of no rows would have a last row before its
    // first. The signal count below stays at three.
    model.appendNames({});

    QCOMPARE(model.rowCount(), ManyRows + 3);
    QCOMPARE(inserted.size(), 3);
    // The signal carries parent, first row and last row. The second append starts at row 100000
    // and ends at 100001, both inclusive.
    QCOMPARE(inserted.at(1).at(1).toInt(), ManyRows);
    QCOMPARE(inserted.at(1).at(2).toInt(), ManyRows + 1);
    QCOMPARE(model.data(model.index(ManyRows + 1, 0)).toString(), QStringLiteral("file100001"));
    QCOMPARE(model.bytes(ManyRows + 2), QByteArrayView("last"));
    QVERIFY(!model.data(model.index(0, 0), Qt::DecorationRole).isValid());
}

void TestNameListModel::removesSortedRows_data()
{
    QTest::addColumn<std::vector<int>>("rows");

    // Gives ascending rows, as the removal under test expects. A step of 2 from row 1 yields 50000
    // single rows with a kept row between neighbours, the most scattered case here; a step of 1
    // empties the model.
    auto every = [](int step, int from = 0) {
        std::vector<int> rows;
        for (int row = from; row < ManyRows; row += step)
            rows.push_back(row);
        return rows;
    };
    QTest::newRow("nothing") << std::vector<int>{};
    QTest::newRow("first and last") << std::vector<int>{0, ManyRows - 1};
    QTest::newRow("one block in the middle") << std::vector<int>{500, 501, 502, 503};
    // Mixes blocks of two and three rows with a single one, and ends on the last row of the model.
    QTest::newRow("a few blocks") << std::vector<int>{3, 4, 10, 11, 12, 70000, 99998, 99999};
    QTest::newRow("every other row") << every(2, 1);
    QTest::newRow("every row") << every(1);
}

void TestNameListModel::removesSortedRows()
{
    QFETCH(std::vector<int>, rows);
    NameListModel model;
    model.setNames(numberedNames(ManyRows));
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);

    model.removeRowsSorted(rows);

    // The expected list is worked out from flags by original row, without the model's own removal
    // logic. The rows to remove index this array, so they must lie below ManyRows.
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
        // Up to 100000 rows are compared here, and the message is put together just for a row that
        // differs.
        if (model.bytes(int(i)) != expected[i])
            QFAIL(qPrintable(QStringLiteral("row %1 holds %2").arg(i).arg(QString::fromLatin1(model.bytes(int(i))))));
    }
}

void TestNameListModel::removesOneRowAndClears()
{
    NameListModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setNames(numberedNames(3));
    model.removeRowsSorted({1});
    QCOMPARE(model.count(), 2);
    // With file1 gone, file2 moves up from row 2 to row 1.
    QCOMPARE(model.bytes(1), QByteArrayView("file2"));
    model.clear();
    QCOMPARE(model.rowCount(), 0);
}

// The last column tells which signals to expect: one removal per block of neighbouring rows, or a
// layout change followed by a single removal. The two ways also differ in where a removed current
// row ends up. The highest row removed is 139, so row 140 and the anchor survive in these cases.
void TestNameListModel::removalKeepsCurrentRowAndAnchor_data()
{
    QTest::addColumn<std::vector<int>>("rows");
    QTest::addColumn<int>("current");
    QTest::addColumn<QByteArray>("currentAfter");
    QTest::addColumn<bool>("runByRun");

    // Rows 0 to 199; the anchor is row 150.
    auto scattered = [](int runs, int from) {
        std::vector<int> rows;
        for (int run = 0; run < runs; ++run) {
            rows.push_back(from + 2 * run);
            if (run == 3)
                rows.push_back(from + 2 * run + 1); // one run of two rows
        }
        return rows;
    };
    const std::vector<int> tenRuns = scattered(10, 11); // 11, 13, 15, 17, 18, 19, 21, ..., 29
    const std::vector<int> manyRuns = scattered(70, 1); // 1, 3, 5, 7, 8, 9, 11, ..., 139
    QTest::newRow("ten runs, current row kept") << tenRuns << 30 << QByteArray("file30") << true;
    // Rows 17 to 19 go together, so the current row 18 falls back to row 16, the nearest kept row
    // above them.
    QTest::newRow("ten runs, current row removed: the row above its run")
        << tenRuns << 18 << QByteArray("file16") << true;
    QTest::newRow("ten runs from the top, current row removed: the row below its run")
        << scattered(10, 0) << 0 << QByteArray("file1") << true;
    QTest::newRow("seventy runs, current row kept") << manyRuns << 140 << QByteArray("file140") << false;
    // Here the fallback is taken from the first removed row, 1, and not from the current row's own
    // surroundings: row 100 was kept, yet file0 becomes current.
    QTest::newRow("seventy runs, current row removed: the row above the first run")
        << manyRuns << 101 << QByteArray("file0") << false;
    QTest::newRow("seventy runs from the top, current row removed: the row below the first run")
        << scattered(70, 0) << 8 << QByteArray("file1") << false;
}

void TestNameListModel::removalKeepsCurrentRowAndAnchor()
{
    QFETCH(std::vector<int>, rows);
    QFETCH(int, current);
    QFETCH(QByteArray, currentAfter);
    QFETCH(bool, runByRun);
    constexpr int Rows = 200;
    constexpr int Anchor = 150;
    NameListModel model;
    model.setNames(numberedNames(Rows));
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QListView view;
    view.setSelectionMode(QAbstractItemView::ExtendedSelection);
    view.setModel(&model);
    view.resize(200, 300);
    // The clicks below need rows laid out on the screen, so the view has to be exposed first.
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    // A click makes the anchor of later Shift+clicks, and a Shift+click moves the current row
    // away from it (on Qt 6.8 a current row moved any other way takes the anchor along).
    // Then the anchor's row and the rows to remove are what is selected.
    UiDriver::clickRow(&view, Anchor);
    UiDriver::clickRow(&view, current, Qt::ShiftModifier);
    view.selectionModel()->clearSelection();
    view.selectionModel()->select(model.index(Anchor, 0), QItemSelectionModel::Select);
    for (const int row : rows)
        view.selectionModel()->select(model.index(row, 0), QItemSelectionModel::Select);
    QCOMPARE(view.currentIndex().row(), current);
    // The spies start after the setup, so they count the signals of the removal alone.
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    QSignalSpy reordered(&model, &QAbstractItemModel::layoutChanged);

    model.removeRowsSorted(rows);

    // A reset would make the view drop its selection and its current row.
    QCOMPARE(reset.size(), 0);
    std::vector<std::pair<int, int>> expected; // each removal in the rows as they stand then
    if (runByRun) {
        int gone = 0;
        // Counts the rows already gone, because each signal gives positions as they stand at that
        // moment. With 11, 13, 15, 17, 18, 19 the first is 11 to 11, the next 12 to 12, then 13 to
        // 13, and the last three rows make 14 to 16.
        for (size_t i = 0; i < rows.size(); ++i, ++gone) {
            if (i > 0 && rows[i] == rows[i - 1] + 1)
                ++expected.back().second;
            else
                expected.emplace_back(rows[i] - gone, rows[i] - gone);
        }
    } else {
        // The layout change brings the doomed rows together at the place of the first, and they
        // leave as one block. For the 71 rows that begin with row 1, that is rows 1 to 71.
        expected.emplace_back(rows.front(), rows.front() + int(rows.size()) - 1);
    }
    QCOMPARE(reordered.size(), runByRun ? 0 : 1);
    QCOMPARE(removed.size(), int(expected.size()));
    for (int i = 0; i < removed.size(); ++i) {
        QCOMPARE(removed.at(i).at(1).toInt(), expected[size_t(i)].first);
        QCOMPARE(removed.at(i).at(2).toInt(), expected[size_t(i)].second);
    }
    QCOMPARE(model.count(), Rows - int(rows.size()));
    // The number behind "file" is the original row. The kept rows must still ascend, so a
    // reordering that shuffled them would fail here. The binary search relies on the removed rows
    // being sorted.
    for (int row = 0; row < model.count(); ++row) {
        const QByteArray name = model.bytes(row).toByteArray();
        QVERIFY2(!std::binary_search(rows.begin(), rows.end(), name.mid(4).toInt()), name.constData());
        QVERIFY(row == 0 || model.bytes(row - 1).toByteArray().mid(4).toInt() < name.mid(4).toInt());
    }
    QVERIFY(view.selectionModel()->selectedRows().size() == 1); // the anchor's row alone
    QVERIFY(view.currentIndex().isValid());
    QCOMPARE(model.bytes(view.currentIndex().row()).toByteArray(), currentAfter);

    // Shift+click extends from the anchor, which stayed on its file.
    const int anchor = Anchor - int(std::count_if(rows.begin(), rows.end(), [](int row) { return row < Anchor; }));
    // With eleven rows gone above it, the anchor moves from 150 to 139, and a Shift+click on 141
    // selects rows 139 to 141. Had the anchor stayed at a row number instead, the range would
    // start at another file.
    UiDriver::clickRow(&view, anchor + 2, Qt::ShiftModifier);
    QModelIndexList selected = view.selectionModel()->selectedRows();
    // The selection model promises no order for its rows, and the first one is looked at next.
    std::sort(selected.begin(), selected.end());
    QCOMPARE(selected.size(), 3);
    QCOMPARE(model.bytes(selected.first().row()), QByteArrayView("file150"));
}

QTEST_MAIN(TestNameListModel)
#include "tst_namelistmodel.moc"
