#include "desktopinput.h"

#include <QRegion>
#include <QString>
#include <QWidget>
#include <QWindow>
#include <qpa/qwindowsysteminterface.h>

namespace DesktopInput {

namespace {

using Async = QWindowSystemInterface::AsynchronousDelivery;

QWindow *windowOf(QWidget *widget)
{
    return widget->window()->windowHandle();
}

} // namespace

void click(QWidget *control, const QPoint &at, Qt::KeyboardModifiers modifiers)
{
    const QPoint local = control->mapTo(control->window(), at);
    const QPoint global = control->mapToGlobal(at);
    QWindowSystemInterface::handleMouseEvent<Async>(windowOf(control), local, global, Qt::LeftButton, Qt::LeftButton,
                                                    QEvent::MouseButtonPress, modifiers);
    QWindowSystemInterface::handleMouseEvent<Async>(windowOf(control), local, global, Qt::NoButton, Qt::LeftButton,
                                                    QEvent::MouseButtonRelease, modifiers);
}

void key(QWidget *window, Qt::Key key, const QString &text, Qt::KeyboardModifiers modifiers)
{
    QWindowSystemInterface::handleKeyEvent<Async>(windowOf(window), QEvent::KeyPress, key, modifiers, text);
    QWindowSystemInterface::handleKeyEvent<Async>(windowOf(window), QEvent::KeyRelease, key, modifiers, text);
}

void wheel(QWidget *control, int notches)
{
    const QPoint at = control->rect().center();
    QWindowSystemInterface::handleWheelEvent(windowOf(control), control->mapTo(control->window(), at),
                                             control->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches));
}

void close(QWidget *window)
{
    QWindowSystemInterface::handleCloseEvent<Async>(windowOf(window));
}

void expose(QWidget *window)
{
    QWindowSystemInterface::handleExposeEvent<Async>(windowOf(window), QRegion(window->rect()));
}

} // namespace DesktopInput
