/*
 * Sends mouse and key events through QTest and, before a popup opens, registers the warnings that
 * the offscreen platform prints for it. Clicks on rows take their position from rowCenter().
 * Functions that open a popup wait for it before they click in it or return it.
 */
#include "uidriver.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

namespace UiDriver {

QPoint rowCenter(QAbstractItemView *view, int row)
{
    const QModelIndex index = view->model()->index(row, 0);
    // Scrolling must come first: visualRect() is in viewport coordinates and changes with the
    // scroll position.
    view->scrollTo(index);
    return view->visualRect(index).center();
}

void clickRow(QAbstractItemView *view, int row, Qt::KeyboardModifiers modifiers)
{
    QTest::mouseClick(view->viewport(), Qt::LeftButton, modifiers, rowCenter(view, row));
}

void doubleClickRow(QAbstractItemView *view, int row, Qt::MouseButton button)
{
    const QPoint at = rowCenter(view, row);
    // The plain click comes first, as with a real mouse, where a first press and release precede
    // the double click.
    QTest::mouseClick(view->viewport(), button, {}, at);
    QTest::mouseDClick(view->viewport(), button, {}, at);
}

void pressAndRelease(QWidget *control, Qt::KeyboardModifiers modifiers, Qt::MouseButton button)
{
    const QPoint at = control->rect().center();
    QTest::mousePress(control, button, modifiers, at);
    QTest::mouseRelease(control, button, modifiers, at);
}

namespace {

void ignorePopupWarnings(int raises)
{
    // An ignored message is also an expected one: QTest fails a test in which it never appears, so
    // nothing may be registered on other platforms.
    if (QGuiApplication::platformName() != u"offscreen")
        return;
    // Each call covers a single message, so one is needed per raise.
    for (int i = 0; i < raises; ++i)
        QTest::ignoreMessage(QtWarningMsg, "This plugin does not support raise()");
    QTest::ignoreMessage(QtWarningMsg, "This plugin does not support grabbing the keyboard");
}

} // namespace

void expectPopupWarnings(QWidget *popup)
{
    ignorePopupWarnings(popup->window()->testAttribute(Qt::WA_WState_Created) ? 2 : 1);
}

void expectToolTipWarning()
{
    if (QGuiApplication::platformName() == u"offscreen")
        QTest::ignoreMessage(QtWarningMsg, "This plugin does not support raise()");
}

QAbstractItemView *dropDown(QComboBox *list)
{
    expectPopupWarnings(list->view());
    QWidget *window = list->window();
    // Sent to the native window, not to the combo box, so Qt finds the target widget itself; the
    // position must therefore be in window coordinates.
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, list->mapTo(window, list->rect().center()));
    QAbstractItemView *popup = list->view();
    // QTRY_VERIFY contains a return without a value, which a function returning a pointer cannot
    // hold, so a lambda takes it. On a timeout only the lambda is left, and popup is returned
    // still hidden.
    [&] { QTRY_VERIFY(popup->isVisible()); }();
    return popup;
}

void typeKey(QWidget *window, Qt::Key key)
{
    QTest::keyClick(window->windowHandle(), key);
}

QWidget *openContextMenu(QWidget *control)
{
    ignorePopupWarnings(1); // a new menu each time
    QWidget *window = control->window();
    QTest::mouseClick(window->windowHandle(), Qt::RightButton, {}, control->mapTo(window, control->rect().center()));
    QWidget *menu = nullptr;
    // The assignment is repeated at each try; menu stays null if no popup appears in time.
    [&] { QTRY_VERIFY((menu = QApplication::activePopupWidget())); }();
    return menu;
}

void chooseEntry(QComboBox *list, const QString &text)
{
    expectPopupWarnings(list->view());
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
    // The timer fires once an event loop runs, which is the box's own when the caller blocks in
    // it. With window as context, the call is dropped if the window is destroyed earlier.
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
        // An unnamed widget is listed by its class name, so that it still shows up in a failed
        // comparison.
        if (widget->isVisible())
            names << (widget->objectName().isEmpty() ? widget->metaObject()->className() : widget->objectName());
    }
    return names;
}

} // namespace UiDriver
