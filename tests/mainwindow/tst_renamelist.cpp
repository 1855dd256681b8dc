// Moving files into and out of the rename list, the number column and the increment warning.
#include "mainwindowtest.h"

#include "dirlist.h"
#include "filelist.h"
#include "messagebox.h"
#include "namelistmodel.h"
#include "numbercolumn.h"
#include "tempfolder.h"
#include "uidriver.h"

#include <QApplication>
#include <QDir>
#include <QHelpEvent>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QToolTip>

#include <functional>

// Drives the window as a user would, with mouse events, keys and text in the two number boxes,
// then compares the rename list and the number column beside it with the rows expected. Files go
// in through Accept or a double-click in NameList, and come out through Desmarcar or a
// double-click in RenFiles; StNumber and IncrementValue decide what List1 shows for them. Most
// tests work on the six files that initTestCase makes, and count on a rename list that starts
// empty. Where a box may appear, its answer is prepared before the action and shownCount is
// compared before and after.
class TestRenameList : public MainWindowTest
{
    Q_OBJECT

private slots:
    void initTestCase();

    void numberColumn_data();
    void numberColumn();
    void releaseOnSelect_data();
    void releaseOnSelect();
    void pressAloneMovesNothing();
    void selectionOrderIsSourceOrder();
    void keyboardOnlyMovesTheFocus();
    void retransferRebuildsTheColumn();
    void unselect();
    void doubleClicks();
    void onlyThePrimaryButtonDoubleClicks_data();
    void onlyThePrimaryButtonDoubleClicks();
    void reReadKeepsRenameEnabled();
    void listsStayLevel_data();
    void listsStayLevel();
    void numberColumnFitsItsNumbers();
    void numbersTooLarge_data();
    void numbersTooLarge();
    void columnEmptyWhileOutOfRange();
    void wholeLargeFolder();

private:
    QStringList renNames() const;
    QStringList numberRows() const;
    void openFolder(const TempFolder &folder);
    static QByteArray longName(const QByteArray &form, int i);
    void openLongNames(TempFolder &folder, const QByteArray &form = "IMG_20240101_1234%1_AT_THE_SEASIDE.jpg");
    QString unlevel() const;
    QString toolTipOf(QListView *list, int row, bool expected);

    // Holds the files of the current directory for the whole run, so it is a member and not a
    // local of initTestCase.
    TempFolder m_folder;
};

void TestRenameList::initTestCase()
{
    // Tests refer to these by row, A.TXT being row 0 and F.TXT row 5, and expect six rows after a
    // Shift transfer. Adding or renaming a file here changes those expectations.
    m_folder.makeFiles(QStringList{"A.TXT", "B.TXT", "C.TXT", "D.TXT", "E.TXT", "F.TXT"});
    // The subfolder must not turn up among the names: the transfers of everything expect the six
    // files alone.
    m_folder.makeFolder("sub");
    QVERIFY(QDir::setCurrent(m_folder.pathText()));
}

// Reads the text the model gives for display, which can differ from the name on disk: a control
// character comes back as U+FFFD.
QStringList TestRenameList::renNames() const
{
    QStringList names;
    for (int row = 0; row < m_form->RenFiles->model()->rowCount(); ++row)
        names << m_form->RenFiles->model()->index(row, 0).data().toString();
    return names;
}

// The texts keep their first character, a space before a number of zero or more and the minus sign
// before a negative one, so expected rows must be written " 1" and "-2".
QStringList TestRenameList::numberRows() const
{
    QStringList rows;
    for (int row = 0; row < m_form->List1->model()->rowCount(); ++row)
        rows << m_form->List1->model()->index(row, 0).data().toString();
    return rows;
}

// A failed QVERIFY leaves only this helper; the test that called it runs on with the folder it had
// before.
void TestRenameList::openFolder(const TempFolder &folder)
{
    QVERIFY(!m_form->Dir1->setPath(folder.path()).failed());
}

void TestRenameList::numberColumn_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("increment");
    QTest::addColumn<int>("count");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<bool>("warns");
    QTest::newRow("0001 +1") << "0001"
                             << "+1" << 3 << QStringList{" 1", " 2", " 3"} << false;
    // The fifth number is 10 - 4 * 3 = -2. The warning is about numbers below zero, and the files
    // and the column are there all the same.
    QTest::newRow("10 -3: last -2") << "10"
                                    << "-3" << 5 << QStringList{" 10", " 7", " 4", " 1", "-2"} << true;
    // 5 - 5 * 1 = 0, the lowest last number that brings no warning.
    QTest::newRow("5 -1: last 0 passes") << "5"
                                         << "-1" << 6 << QStringList{" 5", " 4", " 3", " 2", " 1", " 0"} << false;
    QTest::newRow("-5 +1: negative start") << "-5"
                                           << "+1" << 3 << QStringList{"-5", "-4", "-3"} << true;
    QTest::newRow("1 1.5: column rounds to 2") << "1"
                                               << "1.5" << 3 << QStringList{" 1", " 3", " 5"} << false;
    // 2.5 rounds to the even 2, giving 1, 3, 5. Rounding halves up would make the step 3 and the
    // rows 1, 4, 7.
    QTest::newRow("1 2.5: half to even") << "1"
                                         << "2.5" << 3 << QStringList{" 1", " 3", " 5"} << false;
    // The column and the check round at different points. The step -0.4 rounds to 0, so the column
    // repeats 1, while the check works out 1 + 4 * -0.4 = -0.6, which rounds to -1 and warns.
    QTest::newRow("1 -0.4: step 0, check -1") << "1"
                                              << "-0.4" << 5 << QStringList(5, " 1") << true;
    // Only the increment is rounded; a fraction in the start carries through to each row.
    QTest::newRow("1.5 1: fractions") << "1.5"
                                      << "1" << 3 << QStringList{" 1.5", " 2.5", " 3.5"} << false;
    // Text that is no number counts as an increment of 0, without a warning, so the start repeats.
    QTest::newRow("abc increment") << "7"
                                   << "abc" << 3 << QStringList(3, " 7") << false;
    QTest::newRow("empty increment") << "7"
                                     << "" << 2 << QStringList(2, " 7") << false;
    QTest::newRow("past 10^15, every digit")
        << "1000000000000001"
        << "1" << 3 << QStringList{" 1000000000000001", " 1000000000000002", " 1000000000000003"} << false;
    QTest::newRow("empty start") << ""
                                 << "3" << 3 << QStringList{" 0", " 3", " 6"} << false;
}

void TestRenameList::numberColumn()
{
    QFETCH(QString, start);
    QFETCH(QString, increment);
    QFETCH(int, count);
    QFETCH(QStringList, rows);
    QFETCH(bool, warns);
    m_form->StNumber->setText(start);
    m_form->IncrementValue->setText(increment);
    // Selects rows 0 to count - 1 through the selection model, without clicks. The count can't go
    // above 6, the number of files in the folder.
    m_form->NameList->selectionModel()->select(
        QItemSelection(m_form->NameList->model()->index(0, 0), m_form->NameList->model()->index(count - 1, 0)),
        QItemSelectionModel::Select);
    const int before = MessageBox::shownCount();
    // Prepared for the rows without a warning too, so the difference in shownCount decides whether
    // a box came.
    MessageBox::setNextAnswer(BoxAnswer::Ok);
    UiDriver::pressAndRelease(m_form->Accept);
    QCOMPARE(renNames().size(), count);
    QCOMPARE(numberRows(), rows);
    QCOMPARE(MessageBox::shownCount() - before, warns ? 1 : 0);
    if (warns) {
        QCOMPARE(MessageBox::last().title, incrementErrorTitle());
        QCOMPARE(MessageBox::last().icon, MessageBox::Exclamation);
        QCOMPARE(MessageBox::last().buttons, MessageBox::OkOnly);
    } else {
        MessageBox::setNextAnswer(BoxAnswer::None); // nothing was asked: drop the prepared answer
    }
    // The increment warning informs and doesn't block: RENAME is enabled after it as well.
    QVERIFY(m_form->Renomear->isEnabled());
}

// Of the modifiers only Shift changes what is taken, the whole source list in place of the
// selection. Ctrl, Alt and the choice of mouse button make no difference. The enums travel as int,
// and the test casts them back.
void TestRenameList::releaseOnSelect_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QStringList>("expected");
    const QStringList selected{"B.TXT"};
    const QStringList all{"A.TXT", "B.TXT", "C.TXT", "D.TXT", "E.TXT", "F.TXT"};
    QTest::newRow("left") << int(Qt::LeftButton) << 0 << selected;
    QTest::newRow("right") << int(Qt::RightButton) << 0 << selected;
    QTest::newRow("middle + Shift") << int(Qt::MiddleButton) << int(Qt::ShiftModifier) << all;
    QTest::newRow("left + Shift") << int(Qt::LeftButton) << int(Qt::ShiftModifier) << all;
    QTest::newRow("right + Shift") << int(Qt::RightButton) << int(Qt::ShiftModifier) << all;
    QTest::newRow("left + Ctrl") << int(Qt::LeftButton) << int(Qt::ControlModifier) << selected;
    QTest::newRow("left + Alt") << int(Qt::LeftButton) << int(Qt::AltModifier) << selected;
}

void TestRenameList::releaseOnSelect()
{
    QFETCH(int, button);
    QFETCH(int, modifiers);
    QFETCH(QStringList, expected);
    // Row 1 is B.TXT, the one file the cases without Shift may transfer.
    UiDriver::clickRow(m_form->NameList, 1);
    UiDriver::pressAndRelease(m_form->Accept, Qt::KeyboardModifiers(modifiers), Qt::MouseButton(button));
    QCOMPARE(renNames(), expected);
    QCOMPARE(numberRows().size(), expected.size());
    QVERIFY(m_form->Renomear->isEnabled());
    // A second Shift transfer adds nothing new.
    UiDriver::pressAndRelease(m_form->Accept, Qt::ShiftModifier);
    // From one listed file this adds the five others, from six it adds none; both ways end at 6
    // because a file already listed is not listed again.
    QCOMPARE(renNames().size(), 6);
}

void TestRenameList::pressAloneMovesNothing()
{
    UiDriver::clickRow(m_form->NameList, 0);
    // Press and release are sent apart to show which of them transfers: after the press the list
    // must still be empty, and the file appears with the release.
    QTest::mousePress(m_form->Accept, Qt::LeftButton, {}, m_form->Accept->rect().center());
    QCOMPARE(renNames(), QStringList());
    QTest::mouseRelease(m_form->Accept, Qt::LeftButton, {}, m_form->Accept->rect().center());
    QCOMPARE(renNames(), QStringList{"A.TXT"});
}

void TestRenameList::selectionOrderIsSourceOrder()
{
    // The clicks pick C, A, B in that order, while the transfer must list A, B, C: it goes by the
    // rows of the source list and not by the order of picking.
    UiDriver::clickRow(m_form->NameList, 2);
    UiDriver::clickRow(m_form->NameList, 0, Qt::ControlModifier);
    UiDriver::clickRow(m_form->NameList, 1, Qt::ControlModifier);
    UiDriver::pressAndRelease(m_form->Accept);
    QCOMPARE(renNames(), (QStringList{"A.TXT", "B.TXT", "C.TXT"}));
    QCOMPARE(numberRows(), (QStringList{" 1", " 2", " 3"}));
    // The selection of the source list stays as it was.
    QCOMPARE(m_form->NameList->selectionModel()->selectedRows().size(), 3);
}

// A.TXT is selected, so a transfer would show. Alt+S may bring the focus to Accept, but neither
// Space nor Return on it may move the file; the transfer belongs to the mouse there.
void TestRenameList::keyboardOnlyMovesTheFocus()
{
    UiDriver::clickRow(m_form->NameList, 0);
    QTest::keyClick(m_form->NameList, Qt::Key_S, Qt::AltModifier);
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(m_form->Accept));
    QTest::keyClick(m_form->Accept, Qt::Key_Space);
    QTest::keyClick(m_form->Accept, Qt::Key_Return);
    QCOMPARE(renNames(), QStringList());
}

void TestRenameList::retransferRebuildsTheColumn()
{
    UiDriver::clickRow(m_form->NameList, 0);
    UiDriver::pressAndRelease(m_form->Accept, Qt::ShiftModifier);
    m_form->StNumber->setText("10");
    m_form->IncrementValue->setText("-3");
    // Editing the boxes rebuilds nothing; transferring a file already listed does.
    QCOMPARE(numberRows().first(), QStringLiteral(" 1"));
    const int before = MessageBox::shownCount();
    MessageBox::setNextAnswer(BoxAnswer::Ok);
    // No Shift this time: only the selected A.TXT is transferred, and it is listed already. The
    // whole column is still worked out afresh from the boxes, down to 10 - 5 * 3 = -5, and the
    // warning comes although no file was added.
    UiDriver::pressAndRelease(m_form->Accept);
    QCOMPARE(renNames().size(), 6);
    QCOMPARE(numberRows(), (QStringList{" 10", " 7", " 4", " 1", "-2", "-5"}));
    QCOMPARE(MessageBox::shownCount() - before, 1);
    QCOMPARE(MessageBox::last().text, incrementErrorText());
}

void TestRenameList::unselect()
{
    UiDriver::pressAndRelease(m_form->Accept, Qt::ShiftModifier);
    // Rows 1 and 3 are B.TXT and D.TXT. Removing them renumbers the four that stay from the start
    // now in the box, 5 to 8, without gaps where the two were.
    UiDriver::clickRow(m_form->RenFiles, 1);
    UiDriver::clickRow(m_form->RenFiles, 3, Qt::ControlModifier);
    m_form->StNumber->setText("5");
    UiDriver::pressAndRelease(m_form->Desmarcar, {}, Qt::RightButton);
    QCOMPARE(renNames(), (QStringList{"A.TXT", "C.TXT", "E.TXT", "F.TXT"}));
    QCOMPARE(numberRows(), (QStringList{" 5", " 6", " 7", " 8"}));
    QVERIFY(m_form->Renomear->isEnabled());
    // Nothing selected: nothing removed and the column is not rebuilt.
    m_form->StNumber->setText("50");
    UiDriver::pressAndRelease(m_form->Desmarcar);
    QCOMPARE(numberRows().first(), QStringLiteral(" 5"));
    // With Shift the selection doesn't matter: the list and its numbers are emptied, and RENAME
    // goes off with the last file.
    UiDriver::pressAndRelease(m_form->Desmarcar, Qt::ShiftModifier);
    QCOMPARE(renNames(), QStringList());
    QCOMPARE(numberRows(), QStringList());
    QVERIFY(!m_form->Renomear->isEnabled());
}

void TestRenameList::doubleClicks()
{
    UiDriver::doubleClickRow(m_form->NameList, 3);
    QCOMPARE(renNames(), QStringList{"D.TXT"});
    QVERIFY(m_form->Renomear->isEnabled());
    // Shift on a double-click still takes only the file clicked.
    QTest::mouseDClick(m_form->NameList->viewport(), Qt::LeftButton, Qt::ShiftModifier,
                       UiDriver::rowCenter(m_form->NameList, 3));
    QCOMPARE(renNames(), QStringList{"D.TXT"});
    UiDriver::doubleClickRow(m_form->RenFiles, 0);
    QCOMPARE(renNames(), QStringList());
    QVERIFY(!m_form->Renomear->isEnabled());
}

void TestRenameList::onlyThePrimaryButtonDoubleClicks_data()
{
    QTest::addColumn<int>("button");
    QTest::newRow("right") << int(Qt::RightButton);
    QTest::newRow("middle") << int(Qt::MiddleButton);
}

void TestRenameList::onlyThePrimaryButtonDoubleClicks()
{
    QFETCH(int, button);
    UiDriver::doubleClickRow(m_form->NameList, 1, Qt::MouseButton(button));
    QCOMPARE(renNames(), QStringList());
    // The same row with the left button does transfer, which shows that the double-click before it
    // reached a file and was refused for its button.
    UiDriver::doubleClickRow(m_form->NameList, 1);
    QCOMPARE(renNames(), QStringList{"B.TXT"});
    UiDriver::doubleClickRow(m_form->RenFiles, 0, Qt::MouseButton(button));
    QCOMPARE(renNames(), QStringList{"B.TXT"});
    // SELECT and UNSELECT still take the release of that button.
    m_form->NameList->clearSelection();
    UiDriver::clickRow(m_form->NameList, 2);
    UiDriver::pressAndRelease(m_form->Accept, {}, Qt::MouseButton(button));
    QCOMPARE(renNames(), (QStringList{"B.TXT", "C.TXT"}));
    UiDriver::pressAndRelease(m_form->Desmarcar, Qt::ShiftModifier, Qt::MouseButton(button));
    QCOMPARE(renNames(), QStringList());
}

void TestRenameList::reReadKeepsRenameEnabled()
{
    UiDriver::pressAndRelease(m_form->Accept, Qt::ShiftModifier);
    // A click in the filter box is enough to empty both lists. Unlike emptying them by Desmarcar
    // or a double-click, this leaves RENAME enabled.
    QTest::mouseClick(m_form->FiltSt, Qt::LeftButton);
    QCOMPARE(renNames(), QStringList());
    QCOMPARE(numberRows(), QStringList());
    QVERIFY(m_form->Renomear->isEnabled());
}

// Works on bytes, since a form may hold control characters and UTF-8 sequences. The number is
// padded to two digits, 3 becoming "03", so that names sort in the order of their numbers and file
// 30 stands in row 30.
QByteArray TestRenameList::longName(const QByteArray &form, int i)
{
    QByteArray name = form;
    return name.replace("%1", QByteArray::number(i).rightJustified(2, '0'));
}

void TestRenameList::openLongNames(TempFolder &folder, const QByteArray &form)
{
    // Names as a camera gives them, longer than the rename list is wide.
    std::vector<QByteArray> names;
    // Numbers 0 to 30, so the last row is 30, the row that the tests of scrolling and tooltips
    // use.
    for (int i = 0; i < 31; ++i)
        names.push_back(longName(form, i));
    folder.makeFiles(names);
    openFolder(folder);
    UiDriver::pressAndRelease(m_form->Accept, Qt::ShiftModifier);
    QCOMPARE(renNames().size(), 31);
}

// Returns a description and not a bool, so that comparing it with an empty string prints the rows
// that disagree. At least one file must be listed, because the height of row 0 is the step of the
// loop.
QString TestRenameList::unlevel() const
{
    // Empty when the two lists show the same rows side by side, all the way down.
    QCoreApplication::processEvents(); // the lists lay their rows out when the events come round
    QListView *numbers = m_form->List1;
    QListView *files = m_form->RenFiles;
    const int rowHeight = files->sizeHintForRow(0);
    // Probes the middle of each row's place: with rows 16 pixels high, y is 8, 24, 40 and so on.
    // Where a list has no row, indexAt gives row -1, so blank space must lie beside blank space
    // too.
    for (int y = rowHeight / 2; y < files->viewport()->height(); y += rowHeight) {
        const QPoint inWindow = files->viewport()->mapTo(m_form, QPoint(2, y));
        const int fileRow = files->indexAt(QPoint(2, y)).row();
        // Takes the height in the window from the rename list and the horizontal place from the
        // number column, then maps the point back into the column. The comparison therefore holds
        // for what is seen side by side, even if the two viewports start at different heights.
        const int numberRow =
            numbers
                ->indexAt(numbers->viewport()->mapFrom(
                    m_form, QPoint(numbers->viewport()->mapTo(m_form, QPoint(2, 0)).x(), inWindow.y())))
                .row();
        if (fileRow != numberRow)
            return QStringLiteral("file row %1 beside number row %2").arg(fileRow).arg(numberRow);
    }
    // A horizontal scroll bar takes height from the viewport of its own list, so the two lists
    // would no longer scroll over the same range.
    if (numbers->horizontalScrollBar()->isVisible() || files->horizontalScrollBar()->isVisible())
        return QStringLiteral("a list scrolls sideways");
    return {};
}

// Sends the help event directly instead of waiting for the pointer to rest, and returns the
// tooltip's text, or an empty string if none shows.
QString TestRenameList::toolTipOf(QListView *list, int row, bool expected)
{
    // The pointer rests on the row; what shows, if anything, goes again before the next test.
    if (expected)
        UiDriver::expectToolTipWarning();
    const QPoint at = UiDriver::rowCenter(list, row);
    QHelpEvent help(QEvent::ToolTip, at, list->viewport()->mapToGlobal(at));
    QApplication::sendEvent(list->viewport(), &help);
    const QString text = QToolTip::isVisible() ? QToolTip::text() : QString();
    QToolTip::hideText();
    // QToolTip::hideText doesn't hide at once. Without the wait, the next call could read this
    // tooltip as its own.
    if (!QTest::qWaitFor([] { return !QToolTip::isVisible(); }))
        return QStringLiteral("a tooltip that stays");
    return text;
}

void TestRenameList::listsStayLevel_data()
{
    QTest::addColumn<QByteArray>("form"); // of each name, %1 its number
    QTest::addColumn<QString>("shown");   // of the name of file 30
    // The row for file 30 has "1234" followed by "30" in place of %1, hence 123430 in the text
    // shown.
    QTest::newRow("long names") << QByteArray("IMG_20240101_1234%1_AT_THE_SEASIDE.jpg")
                                << QStringLiteral("IMG_20240101_123430_AT_THE_SEASIDE.jpg");
    // A newline, a tab, a carriage return, an escape, DEL, the C1 control NEL and the line
    // separator U+2028: each one stands as U+FFFD, the row a line like any other.
    QTest::newRow("control characters")
        << QByteArray("IMG_2024\n0101_1234%1\t_AT\rTHE\x1b_SEA\x7fSIDE\xc2\x85\xe2\x80\xa8.jpg")
        << QStringLiteral("IMG_2024\ufffd0101_123430\ufffd_AT\ufffdTHE\ufffd_SEA\ufffdSIDE"
                          "\ufffd\ufffd.jpg");
}

void TestRenameList::listsStayLevel()
{
    QFETCH(QByteArray, form);
    QFETCH(QString, shown);
    // The rows of the file list as they are for plain names.
    const int rowHeight = m_form->NameList->visualRect(m_form->NameList->model()->index(0, 0)).height();
    QVERIFY(rowHeight > 0);
    TempFolder folder;
    openLongNames(folder, form);
    QListView *files = m_form->RenFiles;
    QCOMPARE(unlevel(), QString());
    QCOMPARE(renNames().at(30), shown);
    for (QListView *list :
         {static_cast<QListView *>(m_form->NameList), files, static_cast<QListView *>(m_form->List1)}) {
        // Measures only the rows in sight, from the top one down. Each must have the height of a
        // plain name and start at a whole multiple of it, the third row in sight at 2 * rowHeight,
        // so that a small difference per row can't add up unnoticed.
        const QModelIndex top = list->indexAt(QPoint(2, 2));
        for (int row = top.row(); row < list->model()->rowCount(); ++row) {
            const QRect place = list->visualRect(list->model()->index(row, 0));
            if (place.top() >= list->viewport()->height())
                break;
            QCOMPARE(place.height(), rowHeight);
            QCOMPARE(place.top(), (row - top.row()) * rowHeight);
        }
    }

    // End, then a click on the last row in sight.
    UiDriver::clickRow(files, 0);
    QTest::keyClick(files, Qt::Key_End);
    QCOMPARE(unlevel(), QString());
    int lastInSight = -1;
    // Goes up from the bottom pixel to the first one that belongs to a row, passing over a blank
    // strip, where indexAt gives -1.
    for (int y = files->viewport()->height() - 1; lastInSight < 0 && y >= 0; --y)
        lastInSight = files->indexAt(QPoint(2, y)).row();
    QCOMPARE(lastInSight, 30);
    QTest::mouseClick(files->viewport(), Qt::LeftButton, {},
                      files->visualRect(files->model()->index(lastInSight, 0)).center());
    QCOMPARE(unlevel(), QString());

    // A scroll bar moves its own list only; the next click in either list levels them again.
    QScrollBar *bar = files->verticalScrollBar();
    QScrollBar *numberBar = m_form->List1->verticalScrollBar();
    const int before = bar->value();
    // The list stands at its end with the handle at the bottom, so a click a quarter of the way
    // down the bar lands above the handle and pages up.
    QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->width() / 2, bar->height() / 4));
    QTRY_VERIFY(bar->value() < before);
    QCOMPARE(numberBar->value(), before);
    // Clicks a row already in sight near the bottom edge, so that the click has no need to scroll
    // the list it is made in.
    UiDriver::clickRow(files, files->indexAt(QPoint(2, files->viewport()->height() - 2)).row());
    QCOMPARE(unlevel(), QString());
    const int paged = bar->value();
    // Now the other way round: three quarters down lies below the handle, and the number column
    // pages down while the rename list stays at its value.
    QTest::mouseClick(numberBar, Qt::LeftButton, {}, QPoint(numberBar->width() / 2, numberBar->height() * 3 / 4));
    QTRY_VERIFY(numberBar->value() > paged);
    QCOMPARE(bar->value(), paged);
    UiDriver::clickRow(m_form->List1, m_form->List1->indexAt(QPoint(2, 2)).row());
    QCOMPARE(unlevel(), QString());

    // Keys in the number column.
    UiDriver::clickRow(m_form->List1, 25);
    // The key goes to the number column, yet it is the bar of the rename list that must reach 0:
    // keys in one list move the other along.
    QTest::keyClick(m_form->List1, Qt::Key_Home);
    QCOMPARE(bar->value(), 0);
    QCOMPARE(unlevel(), QString());

    // A rebuilt column starts again at its top while the rename list stays where it was; a
    // click levels them.
    QTest::keyClick(files, Qt::Key_End);
    // Kept so that the rename list can be shown not to move when the column beside it is rebuilt.
    const int atEnd = bar->value();
    UiDriver::pressAndRelease(m_form->Accept, Qt::ShiftModifier); // every file is listed already
    QCOMPARE(numberBar->value(), 0);
    QCOMPARE(bar->value(), atEnd);
    UiDriver::clickRow(files, 30);
    QCOMPARE(unlevel(), QString());

    // A long name is shown shortened and whole in its tooltip; a number that fits has none.
    QCOMPARE(toolTipOf(files, 30, true), shown);
    QCOMPARE(toolTipOf(m_form->List1, 30, false), QString());
}

void TestRenameList::numberColumnFitsItsNumbers()
{
    // Both places are taken before wide numbers are listed; they serve to check the widening and,
    // at the end, the way back.
    const QRect numbersPlace = m_form->List1->geometry();
    const QRect filesPlace = m_form->RenFiles->geometry();
    m_form->StNumber->setText(QStringLiteral("1000000000000"));
    TempFolder folder;
    openLongNames(folder);
    // The column widens into the rename list, whose right edge stays; the gap between them too.
    QListView *numbers = m_form->List1;
    // The first number stands for all: 1000000000000 to 1000000000030 have 13 digits each.
    const QString widest = numberRows().first();
    // The space a Qt style leaves on either side of an item's text. The viewport must hold the
    // text and this margin twice, or the number would be shortened.
    const int margin = numbers->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, numbers) + 1;
    QVERIFY2(numbers->viewport()->width() >= numbers->fontMetrics().horizontalAdvance(widest) + 2 * margin,
             qPrintable(QString::number(numbers->viewport()->width())));
    QCOMPARE(numbers->geometry().topLeft(), numbersPlace.topLeft());
    QCOMPARE(m_form->RenFiles->geometry().right(), filesPlace.right());
    // QRect::right() is one less than x plus width. The same offset is on both sides of the
    // comparison, so it cancels out.
    QCOMPARE(m_form->RenFiles->x() - numbers->geometry().right(), filesPlace.x() - numbersPlace.right());
    QCOMPARE(toolTipOf(numbers, 0, false), QString());
    QTest::keyClick(m_form->RenFiles, Qt::Key_End);
    QCOMPARE(unlevel(), QString());
    // Emptied, the lists go back to their places.
    UiDriver::pressAndRelease(m_form->Desmarcar, Qt::ShiftModifier);
    QCOMPARE(numbers->geometry(), numbersPlace);
    QCOMPARE(m_form->RenFiles->geometry(), filesPlace);
}

void TestRenameList::numbersTooLarge_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("increment");
    QTest::newRow("increment beyond 64 bits") << "1"
                                              << "99999999999999999999";
    // The start fits in 64 bits, but 9223372036854775000 + 5 * 1000 is 9223372036854780000, above
    // the largest value, 9223372036854775807.
    QTest::newRow("last number beyond 64 bits") << "9223372036854775000"
                                                << "1000";
    // 400 digits are more than a double can hold, whose largest value has 309.
    QTest::newRow("digits beyond a double") << QString(400, QLatin1Char('9')) << "1";
}

void TestRenameList::numbersTooLarge()
{
    QFETCH(QString, start);
    QFETCH(QString, increment);
    m_form->StNumber->setText(start);
    m_form->IncrementValue->setText(increment);
    const int before = MessageBox::shownCount();
    MessageBox::setNextAnswer(BoxAnswer::Ok);
    UiDriver::pressAndRelease(m_form->Accept, Qt::ShiftModifier);
    QCOMPARE(MessageBox::shownCount() - before, 1);
    QCOMPARE(MessageBox::last().title, numberOutOfRangeTitle());
    // The files are transferred in spite of the box; only the column stays empty, and both boxes
    // keep the text typed.
    QCOMPARE(renNames().size(), 6);
    QCOMPARE(numberRows(), QStringList());
    QCOMPARE(m_form->StNumber->text(), start);
    QCOMPARE(m_form->IncrementValue->text(), increment);
}

void TestRenameList::columnEmptyWhileOutOfRange()
{
    // Three numbers fit below 2^63, five do not.
    m_form->StNumber->setText(QStringLiteral("9223372036854775805"));
    UiDriver::clickRow(m_form->NameList, 0);
    UiDriver::clickRow(m_form->NameList, 2, Qt::ShiftModifier);
    UiDriver::pressAndRelease(m_form->Accept);
    const QStringList fitting{" 9223372036854775805", " 9223372036854775806", " 9223372036854775807"};
    QCOMPARE(numberRows(), fitting);

    // One action and the state expected after it. The steps build on each other, each starting
    // from the lists the one before left, so their order can't be changed.
    struct Step
    {
        const char *what;
        std::function<void()> act;
        QStringList names;
        QStringList numbers;
        bool told; // NUMBER OUT OF RANGE shown: only a transfer in checks
    };
    const Step steps[] = {
        {"two more files",
         [&] {
             // D.TXT and E.TXT, which makes five files. The fifth number would be
             // 9223372036854775809, two above the limit, and the three numbers shown before must
             // go as well.
             UiDriver::clickRow(m_form->NameList, 3);
             UiDriver::clickRow(m_form->NameList, 4, Qt::ShiftModifier);
             UiDriver::pressAndRelease(m_form->Accept);
         },
         {"A.TXT", "B.TXT", "C.TXT", "D.TXT", "E.TXT"},
         {},
         true},
        {"the first file out, still too many",
         [&] { UiDriver::doubleClickRow(m_form->RenFiles, 0); },
         {"B.TXT", "C.TXT", "D.TXT", "E.TXT"},
         {},
         false},
        {"two files out, the numbers fit again",
         [&] {
             // The list holds B, C, D, E by now, so rows 0 and 2 are B.TXT and D.TXT. C.TXT and
             // E.TXT stay, and two numbers fit, so the column comes back by itself.
             UiDriver::clickRow(m_form->RenFiles, 0);
             UiDriver::clickRow(m_form->RenFiles, 2, Qt::ControlModifier);
             UiDriver::pressAndRelease(m_form->Desmarcar);
         },
         {"C.TXT", "E.TXT"},
         {" 9223372036854775805", " 9223372036854775806"},
         false},
    };
    for (const Step &step : steps) {
        const int before = MessageBox::shownCount();
        MessageBox::setNextAnswer(BoxAnswer::Ok);
        step.act();
        // Withdraws the answer that no box used, so that it can't be taken by a box in a later
        // step.
        if (!step.told)
            MessageBox::setNextAnswer(BoxAnswer::None);
        QVERIFY2(renNames() == step.names, step.what);
        QVERIFY2(numberRows() == step.numbers, step.what);
        QVERIFY2(MessageBox::shownCount() - before == (step.told ? 1 : 0), step.what);
        if (step.told)
            QCOMPARE(MessageBox::last().title, numberOutOfRangeTitle());
        // RENAME depends on files being listed, not on the column: it is enabled in the steps that
        // leave the column empty too.
        QVERIFY(m_form->Renomear->isEnabled());
    }
}

void TestRenameList::wholeLargeFolder()
{
    TempFolder large;
    std::vector<QByteArray> names;
    // Six digits with leading zeros keep the order by name the same as the order by number, which
    // puts IMG_099999.JPG last, beside number 100000.
    for (int i = 0; i < 100000; ++i)
        names.push_back(QByteArray("IMG_") + QByteArray::number(i).rightJustified(6, '0') + ".JPG");
    large.makeFiles(names);
    openFolder(large);
    QCOMPARE(m_form->NameList->model()->rowCount(), 100000);
    UiDriver::pressAndRelease(m_form->Accept, Qt::ShiftModifier);
    QCOMPARE(m_form->RenFiles->model()->rowCount(), 100000);
    QCOMPARE(numberRows().size(), 100000);
    QCOMPARE(numberRows().last(), QStringLiteral(" 100000"));
    QCOMPARE(renNames().last(), QStringLiteral("IMG_099999.JPG"));
    UiDriver::pressAndRelease(m_form->Desmarcar, Qt::ShiftModifier);
    QCOMPARE(m_form->RenFiles->model()->rowCount(), 0);
}

QTEST_MAIN(TestRenameList)
#include "tst_renamelist.moc"
