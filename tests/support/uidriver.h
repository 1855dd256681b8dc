#pragma once

#include <QAbstractItemView>
#include <QTest>

// Drives item views and modal boxes as a user does.
namespace UiDriver {

QPoint rowCenter(QAbstractItemView *view, int row);
void clickRow(QAbstractItemView *view, int row, Qt::KeyboardModifiers modifiers = {});
void doubleClickRow(QAbstractItemView *view, int row);

// Top-level widgets still visible (leak check in cleanup()).
QStringList visibleTopLevels();

} // namespace UiDriver
