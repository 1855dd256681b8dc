/*
 * Checks a file list that reads a folder only when read is called: a new pattern or a new file
 * shows up with the next read, and a failed read leaves no rows. The selection tests compare
 * selectedRows with row numbers in ascending order, once after real clicks with modifier keys and
 * once on a model filled directly with many names.
 */
#include "filelist.h"
#include "namelistmodel.h"
#include "tempfolder.h"
#include "uidriver.h"
#include "warnings.h"

#include <QItemSelectionModel>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

QStringList shownNames(const FileList &list)
{
    QStringList texts;
    for (int row = 0; row < list.model()->rowCount(); ++row)
        texts << list.model()->index(row, 0).data().toString();
    return texts;
}

} // namespace

class TestFileList : public QObject
{
    Q_OBJECT

private slots:
    void init() { failOnUnexpectedWarnings(); }
    void readsOnlyWhenAsked();
    void failedReadEmptiesTheList();
    void extendedSelection();
    void selectedRowsOfManyRows();
};

void TestFileList::readsOnlyWhenAsked()
{
    TempFolder temp;
    temp.makeFiles({"b.TXT", "a10.txt", "a9.txt", "notes.doc", ".hidden.txt"});
    FileList list;
    QCOMPARE(list.pattern(), u"*.*"_s);

    list.setPattern(u"*.txt"_s);
    QCOMPARE(list.model()->rowCount(), 0);
    QVERIFY(!list.read(temp.path()));
    // The pattern ignores case, so "b.TXT" matches; the hidden file is left out, and 9 comes
    // before 10 by number.
    QCOMPARE(shownNames(list), (QStringList{"a9.txt", "a10.txt", "b.TXT"}));

    temp.makeFiles({"c.txt"});
    list.setPattern(u"*.doc"_s);
    // Neither the new file nor the new pattern has touched the rows yet.
    QCOMPARE(shownNames(list), (QStringList{"a9.txt", "a10.txt", "b.TXT"}));
    QVERIFY(!list.read(temp.path()));
    QCOMPARE(shownNames(list), QStringList{"notes.doc"});

    list.setPattern(u"*.txt"_s);
    QVERIFY(!list.read(temp.path()));
    QCOMPARE(shownNames(list), (QStringList{"a9.txt", "a10.txt", "b.TXT", "c.txt"}));
}

void TestFileList::failedReadEmptiesTheList()
{
    TempFolder temp;
    temp.makeFiles({"a.txt"});
    FileList list;
    QVERIFY(!list.read(temp.path()));
    QCOMPARE(list.model()->rowCount(), 1);

    QCOMPARE(list.read(temp.filePath("gone")).number, int(platform::PathNotFound));
    // The old names must not stay, as they would seem to belong to the folder that could not be
    // read.
    QCOMPARE(list.model()->rowCount(), 0);
}

void TestFileList::extendedSelection()
{
    TempFolder temp;
    temp.makeFiles({"f1", "f2", "f3", "f4", "f5", "f6"});
    FileList list;
    QVERIFY(!list.read(temp.path()));
    list.resize(200, 300);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));

    struct Step
    {
        const char *what;
        int row;
        Qt::KeyboardModifiers modifiers;
        std::vector<int> selected;
    };
    // Each step builds on the selection left by the one before, so their order matters. Shift
    // extends from row 1, the last plain click, to row 3.
    const Step steps[] = {
        {"click selects one", 1, {}, {1}},
        {"Shift extends", 3, Qt::ShiftModifier, {1, 2, 3}},
        {"Ctrl adds after", 5, Qt::ControlModifier, {1, 2, 3, 5}},
        {"Ctrl adds before", 0, Qt::ControlModifier, {0, 1, 2, 3, 5}},
        {"Ctrl takes one out", 2, Qt::ControlModifier, {0, 1, 3, 5}},
        {"plain click starts over", 4, {}, {4}},
    };
    for (const Step &step : steps) {
        UiDriver::clickRow(&list, step.row, step.modifiers);
        QVERIFY2(list.selectedRows() == step.selected, step.what);
    }
}

void TestFileList::selectedRowsOfManyRows()
{
    FileList list;
    std::vector<platform::Name> names;
    for (int i = 0; i < 100000; ++i)
        names.push_back({QByteArray::number(i), QString::number(i)});
    list.model()->setNames(std::move(names));

    // Ranges made out of order, and touching each other.
    QItemSelectionModel *selection = list.selectionModel();
    // Select adds to what is already selected, so the ranges pile up.
    auto select = [&](int top, int bottom) {
        selection->select(QItemSelection(list.model()->index(top, 0), list.model()->index(bottom, 0)),
                          QItemSelectionModel::Select);
    };
    // The highest range comes first and 10 to 19 touches 20 to 29; the result must still ascend
    // without gaps or doubles: 1 + 20 + 10000 = 10021 rows.
    select(90000, 99999);
    select(10, 19);
    select(20, 29);
    select(5, 5);

    std::vector<int> expected{5};
    for (int row = 10; row < 30; ++row)
        expected.push_back(row);
    for (int row = 90000; row < 100000; ++row)
        expected.push_back(row);
    QCOMPARE(list.selectedRows(), expected);

    list.selectAll();
    QCOMPARE(list.selectedRows().size(), size_t(100000));
}

QTEST_MAIN(TestFileList)
#include "tst_filelist.moc"
