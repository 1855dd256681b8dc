/*
 * Replaces a double-click of any button but the left with a plain press, before the view sees it.
 */
#include "primarydoubleclick.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QMouseEvent>

namespace {

class PrimaryDoubleClick : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::MouseButtonDblClick)
            return false;
        const auto *click = static_cast<QMouseEvent *>(event);
        if (click->button() == Qt::LeftButton)
            return false;
        QMouseEvent press(QEvent::MouseButtonPress, click->position(), click->scenePosition(), click->globalPosition(),
                          click->button(), click->buttons(), click->modifiers(), click->pointingDevice());
        // The press passes this filter again and goes through, being no double-click.
        QCoreApplication::sendEvent(watched, &press);
        return true;
    }
};

} // namespace

void doubleClickOnlyWithPrimary(QAbstractItemView *view)
{
    // An item view gets its mouse events through its viewport, so the filter sits there; the view
    // owns it.
    view->viewport()->installEventFilter(new PrimaryDoubleClick(view));
}
