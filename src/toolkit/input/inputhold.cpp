#include "inputhold.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QEvent>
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
        if (receiver)
            QCoreApplication::postEvent(receiver, event.release());
    }
}

bool InputHold::isOurs(QObject *receiver) const
{
    auto *widget = qobject_cast<QWidget *>(receiver);
    if (!widget) {
        if (auto *window = qobject_cast<QWindow *>(receiver)) {
            for (const QPointer<QWidget> &ours : m_windows) {
                if (ours && ours->windowHandle() == window)
                    return true;
            }
            return false;
        }
        widget = qobject_cast<QWidget *>(receiver->parent()); // a shortcut belongs to a control
    }
    if (!widget)
        return false;
    const QWidget *top = widget->window();
    for (const QPointer<QWidget> &ours : m_windows) {
        if (ours == top)
            return true;
    }
    return false;
}

bool InputHold::eventFilter(QObject *watched, QEvent *event)
{
    const bool input = isUserInput(event->type());
    // A button's delayed click comes from a timer that fires again until the button has clicked:
    // passing over its ticks puts the click after the hold.
    const bool delayedClick = event->type() == QEvent::Timer && qobject_cast<QAbstractButton *>(watched);
    if (!(input || delayedClick) || !isOurs(watched))
        return false;
    if (input)
        m_held.emplace_back(watched, event->clone());
    return true;
}
