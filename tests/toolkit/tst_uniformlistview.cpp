/*
 * Puts a QListView and a UniformListView over one shared model, sets them up alike and checks that
 * they cannot be told apart. userActions() builds a script of named closures for a given row count
 * and height; the test function plays each closure on both views and then calls compare(), which
 * puts the step's name in its failure messages. Selection, current row and scroll position carry
 * over from step to step, so the order of the script matters. At the end both views are disabled,
 * and the shared model grows, shrinks and is emptied.
 */
#include "uniformlistview.h"

#include "textrowdelegate.h"

#include "warnings.h"

#include <QScrollBar>
#include <QStringListModel>
#include <QStyledItemDelegate>
#include <QTest>
#include <QWheelEvent>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

// Rows as wide as the list, as the window's lists have them, drawn by Qt's delegate or by ours.
template <class Delegate> class RowDelegate : public Delegate
{
public:
    using Delegate::Delegate;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // The width of 1 keeps the long texts from widening the contents, while the height stays
        // the delegate's own, so a difference in row height between the two delegates would still
        // show up.
        return {1, Delegate::sizeHint(option, index).height()};
    }
};

using Action = std::function<void(QListView *)>;

QPoint at(int y)
{
    return {40, y};
}

void wheel(QListView *view, int delta)
{
    // The event is sent straight to the viewport, so it needs the position twice: local to the
    // viewport and on the screen.
    const QPoint point = at(20);
    QWheelEvent event(point, view->viewport()->mapToGlobal(point), {}, {0, delta}, Qt::NoButton, {}, Qt::NoScrollPhase,
                      false);
    QApplication::sendEvent(view->viewport(), &event);
}

void drag(QListView *view, int fromY, int toY)
{
    QTest::mousePress(view->viewport(), Qt::LeftButton, {}, at(fromY));
    // The move goes through the middle, so the selection has to follow the mouse and not just jump
    // to its end. With a height of 60, the drag from 55 to -20 passes y = 17 and ends above the
    // viewport.
    QTest::mouseMove(view->viewport(), at((fromY + toY) / 2));
    QTest::mouseMove(view->viewport(), at(toY));
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, at(toY));
}

// What a user does to a list, by keys, the mouse and the wheel, in one long sequence: each step
// starts where the one before left the list.
std::vector<std::pair<QString, Action>> userActions(int rows, int height)
{
    std::vector<std::pair<QString, Action>> actions;
    const auto key = [&](const char *name, Qt::Key k, Qt::KeyboardModifiers modifiers = {}) {
        // The closure runs after this function has returned, so it copies the key and modifiers
        // instead of referring to them.
        actions.emplace_back(QString::fromLatin1(name), [=](QListView *v) { QTest::keyClick(v, k, modifiers); });
    };
    const auto mouse = [&](const QString &name, Action action) { actions.emplace_back(name, std::move(action)); };
    key("Down", Qt::Key_Down);
    key("Down", Qt::Key_Down);
    key("PageDown", Qt::Key_PageDown);
    key("Shift+PageDown", Qt::Key_PageDown, Qt::ShiftModifier);
    key("End", Qt::Key_End);
    key("PageUp", Qt::Key_PageUp);
    key("Shift+Up", Qt::Key_Up, Qt::ShiftModifier);
    key("Left", Qt::Key_Left);
    key("Right", Qt::Key_Right);
    key("Home", Qt::Key_Home);
    key("Shift+End", Qt::Key_End, Qt::ShiftModifier);
    key("Ctrl+Up", Qt::Key_Up, Qt::ControlModifier);
    key("Ctrl+Space", Qt::Key_Space, Qt::ControlModifier);
    key("Shift+Home", Qt::Key_Home, Qt::ShiftModifier);
    key("Ctrl+A", Qt::Key_A, Qt::ControlModifier);
    // With a height of 60 the clicks fall at 3, 30 and 56, and the Shift+clicks at 2, 16 and 29.
    // The PageDown between them moves the current row, so the range does not simply start at the
    // row clicked before.
    for (const int y : {3, height / 2, height - 4}) {
        mouse(u"click at %1"_s.arg(y),
              [=](QListView *v) { QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, at(y)); });
        key("PageDown", Qt::Key_PageDown);
        mouse(u"Shift+click at %1"_s.arg(y / 2 + 1), [=](QListView *v) {
            QTest::mouseClick(v->viewport(), Qt::LeftButton, Qt::ShiftModifier, at(y / 2 + 1));
        });
        mouse(u"Ctrl+click at %1"_s.arg(y),
              [=](QListView *v) { QTest::mouseClick(v->viewport(), Qt::LeftButton, Qt::ControlModifier, at(y)); });
    }
    mouse(u"drag down"_s, [=](QListView *v) { drag(v, 5, height - 3); });
    mouse(u"drag up out of the list"_s, [=](QListView *v) { drag(v, height - 5, -20); });
    // For an empty list these are 0, 0 and -1. The closure skips -1, while row 0 yields an invalid
    // index that both views have to cope with.
    for (const int r : {0, rows / 3, rows - 1}) {
        for (const auto hint : {QAbstractItemView::EnsureVisible, QAbstractItemView::PositionAtTop,
                                QAbstractItemView::PositionAtBottom, QAbstractItemView::PositionAtCenter}) {
            mouse(u"scroll to row %1, hint %2"_s.arg(r).arg(int(hint)), [=](QListView *v) {
                if (r >= 0)
                    v->scrollTo(v->model()->index(r, 0), hint);
            });
        }
    }
    mouse(u"scroll bar to its end"_s,
          [](QListView *v) { v->verticalScrollBar()->setValue(v->verticalScrollBar()->maximum()); });
    mouse(u"click the bottom row"_s,
          [=](QListView *v) { QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, at(height - 4)); });
    // The click before this one was on the bottom row with the list scrolled to its end, so the
    // range now runs from there up to a row near the top of the viewport.
    mouse(u"Shift+click far from the anchor"_s,
          [](QListView *v) { QTest::mouseClick(v->viewport(), Qt::LeftButton, Qt::ShiftModifier, at(20)); });
    // A wheel notch is 120 units and negative values scroll down: one notch down, three down, then
    // two up.
    for (const int delta : {-120, -360, 240})
        mouse(u"wheel %1"_s.arg(delta), [=](QListView *v) { wheel(v, delta); });
    mouse(u"Ctrl+Shift+click"_s, [=](QListView *v) {
        QTest::mouseClick(v->viewport(), Qt::LeftButton, Qt::ControlModifier | Qt::ShiftModifier, at(height - 3));
    });
    return actions;
}

} // namespace

// The view must do all that Qt's list view does with rows of one height: the same keys,
// clicks, drags and scrolling give the same rows, selection, scroll bar and pixels, its rows drawn
// by its own delegate as Qt's draws them. Both lists are driven side by side and compared after
// every step.
class TestUniformListView : public QObject
{
    Q_OBJECT

private slots:
    // Runs before every data row, so each combination of rows and height is covered.
    void init() { failOnUnexpectedWarnings(); }
    void behavesAsTheToolkitsListView_data();
    void behavesAsTheToolkitsListView();
};

void TestUniformListView::behavesAsTheToolkitsListView_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("height");
    // Fifteen combinations, from an empty list and a single row to one far longer than the
    // viewport. The heights vary so that the bottom row is cut off at different places.
    for (const int rows : {0, 1, 10, 31, 1000}) {
        for (const int height : {60, 157, 311})
            QTest::addRow("%d rows, %d pixels high", rows, height) << rows << height;
    }
}

void TestUniformListView::behavesAsTheToolkitsListView()
{
    QFETCH(int, rows);
    QFETCH(int, height);
    QStringList texts;
    // The number is padded to six digits, so row 7 reads IMG_000007. The text is too long for a
    // list 300 pixels wide, which makes both delegates elide it.
    for (int i = 0; i < rows; ++i)
        texts << u"IMG_%1 with a name too long to be shown whole.JPG"_s.arg(i, 6, 10, QLatin1Char('0'));
    QStringListModel model(texts);
    QWidget window;
    window.resize(700, 400);
    QListView *toolkits = new QListView(&window);
    QListView *ours = new UniformListView(&window);
    // Any setting that affects layout, selection or drawing has to be the same for both views, or
    // compare() would report the setup and not the view. Only the delegate and the horizontal
    // position differ.
    for (QListView *view : {toolkits, ours}) {
        view->setModel(&model);
        view->setUniformItemSizes(true);
        view->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
        view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view->setTextElideMode(Qt::ElideMiddle);
        if (view == toolkits)
            view->setItemDelegate(new RowDelegate<QStyledItemDelegate>(view));
        else
            view->setItemDelegate(new RowDelegate<TextRowDelegate>(view));
        view->setSelectionMode(QAbstractItemView::ExtendedSelection);
        view->setEditTriggers(QAbstractItemView::NoEditTriggers);
        view->setFocusPolicy(Qt::ClickFocus);
        // The lists cover x 10 to 309 and 350 to 649, so they do not overlap, and the greatest
        // height, 311, still fits in the window.
        view->setGeometry(view == toolkits ? 10 : 350, 10, 300, height);
    }
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    const auto selectedRows = [](const QListView *view) {
        QList<int> selected;
        for (const QModelIndex &index : view->selectionModel()->selectedRows())
            selected << index.row();
        // The selection model gives rows in the order of its ranges, which depends on how they
        // were selected; sorting leaves only the question of which rows are selected.
        std::sort(selected.begin(), selected.end());
        return selected;
    };
    const auto look = [](QListView *view) {
        // Only one widget can have the focus, and a focused list may draw its current row
        // differently. Each view therefore gets the focus just before its own picture is taken.
        view->setFocus();
        QCoreApplication::processEvents();
        return view->grab().toImage();
    };
    const auto compare = [&](const QString &step) {
        // Views put off layout and scroll bar updates to the event loop, so these must be done
        // before any value is read.
        QCoreApplication::processEvents();
        const QScrollBar *a = toolkits->verticalScrollBar();
        const QScrollBar *b = ours->verticalScrollBar();
        const QByteArray when = step.toUtf8();
        QVERIFY2(a->maximum() == b->maximum() && a->pageStep() == b->pageStep() && a->value() == b->value() &&
                     a->isVisible() == b->isVisible(),
                 when + ": the scroll bars differ");
        QVERIFY2(toolkits->viewport()->size() == ours->viewport()->size(), when);
        QVERIFY2(toolkits->currentIndex().row() == ours->currentIndex().row(), when + ": the current rows differ");
        QVERIFY2(selectedRows(toolkits) == selectedRows(ours), when + ": the selections differ");
        // Short lists repeat rows here or give ones that do not exist: a single row gives 0, 1, 0,
        // 0, and an empty list gives -1 at the end. The check below drops those out of range.
        for (const int row : {0, 1, rows / 2, rows - 1}) {
            if (row >= 0 && row < rows) {
                const QModelIndex index = model.index(row);
                // The rectangles are relative to each viewport, so they can be compared although
                // the lists stand at different places in the window.
                QVERIFY2(toolkits->visualRect(index) == ours->visualRect(index), when + ": a row stands elsewhere");
            }
        }
        // The grid starts and ends outside the list on purpose, to compare the answer where there
        // is no row. With a height of 60, y runs from -5 to 58 in steps of 7. Both views share the
        // model, so their indexes compare directly.
        for (int y = -5; y < height + 5; y += 7) {
            for (const int x : {-1, 0, 150, 299}) {
                QVERIFY2(toolkits->indexAt({x, y}) == ours->indexAt({x, y}),
                         when + ": another row at " + QByteArray::number(x) + "," + QByteArray::number(y));
            }
        }
        QVERIFY2(look(toolkits) == look(ours), when + ": the lists look different");
    };

    compare(u"shown"_s);
    for (const auto &[step, action] : userActions(rows, height)) {
        for (QListView *view : {toolkits, ours}) {
            // The step before ended with the focus in one of the two lists, so each takes it again
            // before its action.
            view->setFocus();
            action(view);
            QCoreApplication::processEvents();
        }
        compare(step);
        // A failed QVERIFY2 only returns from the compare() lambda, so the failure has to be
        // looked up here. Going on would report later steps that differ merely because this one
        // did.
        if (QTest::currentTestFailed())
            return;
    }
    for (QListView *view : {toolkits, ours})
        view->setEnabled(false);
    compare(u"disabled"_s);
    for (QListView *view : {toolkits, ours})
        view->setEnabled(true);
    // Inserting at the row count appends. The new rows have empty texts, so the delegates also
    // draw rows with nothing in them.
    model.insertRows(rows, 5);
    compare(u"5 rows appended"_s);
    // Removing rows 1 and 2 takes them from inside the list, with rows left on both sides. Lists
    // that began with 0 or 1 rows skip this.
    if (rows > 3) {
        model.removeRows(1, 2);
        compare(u"2 rows removed"_s);
    }
    // This resets the model instead of removing rows, so both views must drop their current row,
    // selection and scroll range together.
    model.setStringList({});
    compare(u"emptied"_s);
}

QTEST_MAIN(TestUniformListView)
#include "tst_uniformlistview.moc"
