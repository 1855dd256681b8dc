#pragma once

#include <QAbstractItemView>
#include <QTest>

// Drives item views and modal boxes as a user does.
namespace UiDriver {

QPoint rowCenter(QAbstractItemView *view, int row);
void clickRow(QAbstractItemView *view, int row, Qt::KeyboardModifiers modifiers = {});
void doubleClickRow(QAbstractItemView *view, int row);
// Presses a mouse button on a control and releases it there, with the keys given held (Shift
// where it counts).
void pressAndRelease(QWidget *control, Qt::KeyboardModifiers modifiers = {}, Qt::MouseButton button = Qt::LeftButton);

// Top-level widgets still visible (leak check in cleanup()).
QStringList visibleTopLevels();

} // namespace UiDriver
