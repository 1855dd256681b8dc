#pragma once

#include <QAbstractItemView>
#include <QComboBox>
#include <QTest>

// Drives item views and modal boxes as a user does.
namespace UiDriver {

QPoint rowCenter(QAbstractItemView *view, int row);
void clickRow(QAbstractItemView *view, int row, Qt::KeyboardModifiers modifiers = {});
void doubleClickRow(QAbstractItemView *view, int row, Qt::MouseButton button = Qt::LeftButton);
// Presses a mouse button on a control and releases it there, with the keys given held (Shift
// where it counts).
void pressAndRelease(QWidget *control, Qt::KeyboardModifiers modifiers = {}, Qt::MouseButton button = Qt::LeftButton);
// A drop-down list is a popup, which the offscreen platform can neither raise nor let grab the
// keyboard, and says so each time one opens (a popup shown before is raised twice): call before
// it opens.
void expectPopupWarnings(QWidget *popup);
// Drops the list down and clicks the entry with this text, wherever it sits in the list then.
void chooseEntry(QComboBox *list, const QString &text);
// A tooltip is a window that the offscreen platform cannot raise either: call before one shows.
void expectToolTipWarning();
// Drops the list down by a click on it, which gives it the focus, and gives its open list.
QAbstractItemView *dropDown(QComboBox *list);
// A key typed on the keyboard while the window is shown: it goes where the window system sends
// it, to an open popup first.
void typeKey(QWidget *window, Qt::Key key);
// Opens a control's context menu as a right-click on it does, and gives the menu.
QWidget *openContextMenu(QWidget *control);

// A window, shown, that is destroyed as soon as a modal box is up: the desktop taking a window
// away from under its box. Make it before the call that shows the box.
QWidget *windowGoingUnderItsBox();

// Top-level widgets still visible (leak check in cleanup()).
QStringList visibleTopLevels();

} // namespace UiDriver
