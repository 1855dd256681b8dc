/*
 * Finds the window an event belongs to by going from its receiver up to the top level and looking
 * that up in the list.
 */
#include "inputrules.h"

#include <QWidget>
#include <QWindow>

QWidget *windowAmong(const QObject *receiver, const std::vector<QPointer<QWidget>> &windows)
{
    if (const auto *window = qobject_cast<const QWindow *>(receiver)) {
        // A control's native window lies inside the QWindow of the window it is in.
        while (window->parent())
            window = window->parent();
        for (const QPointer<QWidget> &ours : windows) {
            // A window that has no native window yet has a null handle and matches nothing.
            if (ours && ours->windowHandle() == window)
                return ours;
        }
        return nullptr;
    }
    // A shortcut is no widget; its parent is the control that holds it.
    if (!receiver->isWidgetType())
        receiver = receiver->parent();
    if (!receiver || !receiver->isWidgetType())
        return nullptr;
    const QWidget *top = static_cast<const QWidget *>(receiver)->window();
    for (const QPointer<QWidget> &ours : windows) {
        if (ours == top)
            return ours;
    }
    return nullptr;
}
