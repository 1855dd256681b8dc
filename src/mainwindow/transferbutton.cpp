#include "transferbutton.h"

#include <QMouseEvent>

void TransferButton::reportRelease(bool ShiftDown)
{
    emit releasedWith(ShiftDown);
}

void TransferButton::mousePressEvent(QMouseEvent *event)
{
    // A push button takes only the left button; take the others here, so that their release
    // comes here too.
    if (event->button() == Qt::LeftButton)
        CommandButton::mousePressEvent(event);
    else
        event->accept();
}

void TransferButton::mouseReleaseEvent(QMouseEvent *event)
{
    // The event's own modifiers: the global keyboard state lags behind.
    reportRelease(event->modifiers().testFlag(Qt::ShiftModifier));
    if (event->button() == Qt::LeftButton)
        CommandButton::mouseReleaseEvent(event);
    else
        event->accept();
}
