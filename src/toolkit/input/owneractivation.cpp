/*
 * Watches a window and, when it hides, activates the top-level window of its parent, unless
 * another visible window is active by then.
 */
#include "owneractivation.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace {

class OwnerActivation : public QObject
{
public:
    // As a child of the window it watches, the filter is deleted with it.
    explicit OwnerActivation(QWidget *window) : QObject(window), m_window(window) { window->installEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_window && event->type() == QEvent::Hide && m_window->parentWidget()) {
            const QPointer<QWidget> owner = m_window->parentWidget()->window();
            // Both pointers are guarded, since either window may be deleted before the timer
            // fires.
            const QPointer<QWidget> gone = m_window;
            // Once the window system has had its say: a manager may have given the focus already.
            QTimer::singleShot(0, owner, [owner, gone] {
                QWidget *active = QApplication::activeWindow();
                if (owner && owner->isVisible() && (!active || active == gone || !active->isVisible()))
                    owner->activateWindow();
            });
        }
        // The event is only observed: the window still gets it.
        return false;
    }

private:
    QWidget *m_window;
};

} // namespace

void activateOwnerWhenGone(QWidget *window)
{
    new OwnerActivation(window);
}
