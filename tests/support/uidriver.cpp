#include "uidriver.h"

#include <QApplication>
#include <QWidget>

namespace UiDriver {

QPoint rowCenter(QAbstractItemView *view, int row)
{
    const QModelIndex index = view->model()->index(row, 0);
    view->scrollTo(index);
    return view->visualRect(index).center();
}

void clickRow(QAbstractItemView *view, int row, Qt::KeyboardModifiers modifiers)
{
    QTest::mouseClick(view->viewport(), Qt::LeftButton, modifiers, rowCenter(view, row));
}

void doubleClickRow(QAbstractItemView *view, int row)
{
    const QPoint at = rowCenter(view, row);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
}

void pressAndRelease(QWidget *control, Qt::KeyboardModifiers modifiers, Qt::MouseButton button)
{
    const QPoint at = control->rect().center();
    QTest::mousePress(control, button, modifiers, at);
    QTest::mouseRelease(control, button, modifiers, at);
}

QStringList visibleTopLevels()
{
    QStringList names;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible())
            names << (widget->objectName().isEmpty() ? widget->metaObject()->className() : widget->objectName());
    }
    return names;
}

} // namespace UiDriver
