/*
 * Watches two widgets through one event filter and turns a left-button release and a Space press
 * into signals.
 */
#include "browsinginput.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>

// The pattern box is the parent, so deleting it ends the watching of both widgets.
BrowsingInput::BrowsingInput(QLineEdit *pattern, QWidget *folders)
    : QObject(pattern), m_pattern(pattern), m_folders(folders)
{
    pattern->installEventFilter(this);
    folders->installEventFilter(this);
}

bool BrowsingInput::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_pattern && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        emit patternClicked(); // and the box takes its click as ever
    } else if (watched == m_folders && event->type() == QEvent::KeyPress &&
               static_cast<QKeyEvent *>(event)->key() == Qt::Key_Space) {
        // Emitted before the key is swallowed, so connected slots run first.
        emit spaceInFolders();
        return true;
    }
    return QObject::eventFilter(watched, event);
}
