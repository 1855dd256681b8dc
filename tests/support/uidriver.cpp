#include "uidriver.h"

#include <QApplication>
#include <QTimer>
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

void expectPopupWarnings()
{
    if (QGuiApplication::platformName() != u"offscreen")
        return;
    QTest::ignoreMessage(QtWarningMsg, "This plugin does not support raise()");
    QTest::ignoreMessage(QtWarningMsg, "This plugin does not support grabbing the keyboard");
}

void chooseEntry(QComboBox *list, const QString &text)
{
    expectPopupWarnings();
    list->showPopup();
    QAbstractItemView *popup = list->view();
    QTRY_VERIFY(popup->isVisible());
    const int entry = list->findText(text); // as the list shows it now it is open
    QVERIFY2(entry >= 0, qPrintable(text));
    QTest::mouseClick(popup->viewport(), Qt::LeftButton, {}, rowCenter(popup, entry));
    QTRY_VERIFY(!popup->isVisible());
}

QWidget *windowGoingUnderItsBox()
{
    auto *window = new QWidget;
    window->show();
    QTimer::singleShot(0, window, [window] {
        QTRY_VERIFY(QApplication::activeModalWidget());
        delete window;
    });
    return window;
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
