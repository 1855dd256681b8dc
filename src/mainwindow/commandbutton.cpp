#include "commandbutton.h"

#include <QEvent>

CommandButton::CommandButton(const QString &caption, QWidget *parent) : QPushButton(caption, parent)
{
    setAutoDefault(false); // Enter is the window's: RENAME, or the focused button (SelectForm)
}

bool CommandButton::event(QEvent *event)
{
    if (event->type() == QEvent::Shortcut) {
        setFocus(Qt::ShortcutFocusReason);
        accessKeyPressed();
        return true;
    }
    return QPushButton::event(event);
}

void CommandButton::accessKeyPressed()
{
    click();
}
