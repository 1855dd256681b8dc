/*
 * Feeds clicks, keys, wheel turns, close requests and exposures into QWindowSystemInterface,
 * addressed to the native window a widget sits in, so that window must have been created first.
 * Clicks take their times from one clock, shared with QTest through lastMouseTimestamp.
 * doubleClick() and holdKey() turn the event loop between their events, since later events depend
 * on what the earlier ones did. What is sent last stays queued on return, so the caller must let
 * the loop run before it checks the result.
 */
#include "desktopinput.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QRegion>
#include <QString>
#include <QStyleHints>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <qpa/qwindowsysteminterface.h>

#include <algorithm>

namespace DesktopInput {

namespace {

using Async = QWindowSystemInterface::AsynchronousDelivery;

QWindow *windowOf(QWidget *widget)
{
    return widget->window()->windowHandle();
}

// The desktop's clock for the clicks given here, ahead of QTest's so that neither pairs with the
// other's last click.
ulong nextClickTime(ulong after)
{
    const auto interval = QGuiApplication::styleHints()->mouseDoubleClickInterval();
    // With an interval of 400 and a last time of 1000, the click gets 1800 and the shared clock
    // goes on to 2600; the next click here then gets 3400.
    const ulong now = std::max(ulong(QTest::lastMouseTimestamp), after) + ulong(interval) * 2;
    QTest::lastMouseTimestamp = int(now + ulong(interval) * 2);
    return now;
}

void handleQueued()
{
    // The queued input goes first; processEvents() then runs what its handlers posted.
    QWindowSystemInterface::flushWindowSystemEvents();
    QCoreApplication::processEvents();
}

void clickAt(QWidget *control, const QPoint &at, ulong time, Qt::KeyboardModifiers modifiers = {})
{
    // The event goes to the top-level window, so the place is given in that window's coordinates,
    // not the control's.
    const QPoint local = control->mapTo(control->window(), at);
    const QPoint global = control->mapToGlobal(at);
    QWindowSystemInterface::handleMouseEvent<Async>(windowOf(control), time, local, global, Qt::LeftButton,
                                                    Qt::LeftButton, QEvent::MouseButtonPress, modifiers);
    QWindowSystemInterface::handleMouseEvent<Async>(windowOf(control), time + 1, local, global, Qt::NoButton,
                                                    Qt::LeftButton, QEvent::MouseButtonRelease, modifiers);
}

// The window with the keyboard, or the one given while none has it; none once that one has gone.
QWindow *keyboardWindow(const QPointer<QWidget> &fallback)
{
    if (QWindow *focus = QGuiApplication::focusWindow())
        return focus;
    return fallback ? windowOf(fallback) : nullptr;
}

void keyTo(QWindow *window, QEvent::Type type, Qt::Key key, const QString &text, bool repeated)
{
    if (window)
        QWindowSystemInterface::handleKeyEvent<Async>(window, type, key, {}, text, repeated);
}

} // namespace

void doubleClick(QWidget *control, const QPoint &at, const std::function<Place()> &second)
{
    const ulong first = nextClickTime(0);
    // Kept as a place on the screen, since the first click may move or hide the control.
    const QPoint onScreen = control->mapToGlobal(at);
    clickAt(control, at, first);
    handleQueued();
    const Place target = second ? second() : Place(control);
    // Half the interval after the first press (200 ms for 400), so the two pair up.
    clickAt(target.control, target.at.value_or(target.control->mapFromGlobal(onScreen)),
            first + ulong(QGuiApplication::styleHints()->mouseDoubleClickInterval()) / 2);
    nextClickTime(first);
}

void holdKey(QWidget *window, Qt::Key key, const QString &text, int repeats)
{
    const QPointer<QWidget> first = window; // it may go on the way
    keyTo(windowOf(window), QEvent::KeyPress, key, text, false);
    for (int i = 0; i < repeats; ++i) {
        handleQueued();
        // Asked again in each round, as the repeat before may have opened or closed a window.
        QWindow *to = keyboardWindow(first);
        keyTo(to, QEvent::KeyRelease, key, text, true);
        keyTo(to, QEvent::KeyPress, key, text, true);
    }
    handleQueued();
    letGo(first, key, text);
}

void repeatKey(QWidget *window, Qt::Key key, const QString &text)
{
    QWindow *to = keyboardWindow(window);
    keyTo(to, QEvent::KeyRelease, key, text, true);
    keyTo(to, QEvent::KeyPress, key, text, true);
}

void letGo(QWidget *window, Qt::Key key, const QString &text)
{
    keyTo(keyboardWindow(window), QEvent::KeyRelease, key, text, false);
}

void click(QWidget *control, const QPoint &at, Qt::KeyboardModifiers modifiers)
{
    // A click of its own, not the second of a double-click with the one before.
    clickAt(control, at, nextClickTime(0), modifiers);
}

void key(QWidget *window, Qt::Key key, const QString &text, Qt::KeyboardModifiers modifiers)
{
    // Both go to the given window even if another has the keyboard, unlike repeatKey() and
    // letGo().
    QWindowSystemInterface::handleKeyEvent<Async>(windowOf(window), QEvent::KeyPress, key, modifiers, text);
    QWindowSystemInterface::handleKeyEvent<Async>(windowOf(window), QEvent::KeyRelease, key, modifiers, text);
}

void wheel(QWidget *control, int notches)
{
    const QPoint at = control->rect().center();
    // Qt counts 120 to a notch, so two notches give 240; a negative count turns the wheel the
    // other way.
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
