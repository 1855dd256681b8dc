#include "inputhold.h"

#include "inputrules.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

namespace {

bool isUserInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonDblClick:
    case QEvent::NonClientAreaMouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Shortcut:
    case QEvent::InputMethod:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::DragLeave:
    case QEvent::Drop:
        return true;
    default:
        return false;
    }
}

} // namespace

InputHold::InputHold(std::initializer_list<QWidget *> windows)
{
    for (QWidget *window : windows) {
        if (window)
            m_windows.emplace_back(window);
    }
    QCoreApplication::instance()->installEventFilter(this);
}

InputHold::~InputHold()
{
    QCoreApplication::instance()->removeEventFilter(this);
    for (auto &[receiver, event] : m_held) {
        QObject *to = receiver;
        // A key let go in a window that has gone meanwhile is let go in one that is there, as the
        // desktop would send it: the rule on held keys sees every key go up.
        if (event->type() == QEvent::KeyRelease &&
            !(to && to->isWindowType() && static_cast<QWindow *>(to)->isVisible()))
            to = shownWindow();
        if (to)
            QCoreApplication::postEvent(to, event.release());
    }
}

QWindow *InputHold::shownWindow() const
{
    if (QWindow *focus = QGuiApplication::focusWindow(); focus && focus->isVisible())
        return focus;
    for (const QPointer<QWidget> &window : m_windows) {
        if (window && window->isVisible())
            return window->windowHandle();
    }
    return nullptr;
}

bool InputHold::eventFilter(QObject *watched, QEvent *event)
{
    const bool input = isUserInput(event->type());
    // A button's delayed click comes from a timer that fires again until the button has clicked:
    // passing over its ticks puts the click after the hold.
    const bool delayedClick = event->type() == QEvent::Timer && qobject_cast<QAbstractButton *>(watched);
    if (!(input || delayedClick) || !windowAmong(watched, m_windows))
        return false;
    if (input)
        m_held.emplace_back(watched, event->clone());
    return true;
}
