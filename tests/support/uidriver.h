#pragma once

#include <QAbstractItemView>
#include <QComboBox>
#include <QTest>

// Drives item views and modal boxes as a user does.
namespace UiDriver {

QPoint rowCenter(QAbstractItemView *view, int row);
void clickRow(QAbstractItemView *view, int row, Qt::KeyboardModifiers modifiers = {});
void doubleClickRow(QAbstractItemView *view, int row);
// Presses a mouse button on a control and releases it there, with the keys given held (Shift
// where it counts).
void pressAndRelease(QWidget *control, Qt::KeyboardModifiers modifiers = {}, Qt::MouseButton button = Qt::LeftButton);
// A drop-down list is a popup, which the offscreen platform can neither raise nor let grab the
// keyboard, and says so once each time one opens: call before it opens.
void expectPopupWarnings();
// Drops the list down and clicks the entry with this text, wherever it sits in the list then.
void chooseEntry(QComboBox *list, const QString &text);

// A window, shown, that is destroyed as soon as a modal box is up: the desktop taking a window
// away from under its box. Make it before the call that shows the box.
QWidget *windowGoingUnderItsBox();

// Top-level widgets still visible (leak check in cleanup()).
QStringList visibleTopLevels();

} // namespace UiDriver
