#include "centeronscreen.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QWidget>

namespace {

void placeInTheMiddle(QWidget *window)
{
    QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    const QRect area = screen->geometry();
    const QSize outer = window->frameGeometry().size();
    // Left before top; a half pixel rounds down to the pixel grid.
    const int left = area.x() + (area.width() - outer.width()) / 2;
    const int top = area.y() + (area.height() - outer.height()) / 2;
    window->move(left, top);
}

bool frameKnown(const QWidget *window)
{
    return window->frameGeometry().size() != window->size();
}

// A window manager frames a window only after it is mapped: until then the outer size is the
// client size. This watch centres the window once more as soon as its frame is known, and ends
// there (the user may move the window afterwards) or when the window is hidden.
class FrameWatch : public QObject
{
public:
    explicit FrameWatch(QWidget *window) : QObject(window), m_window(window) { window->installEventFilter(this); }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != m_window)
            return false;
        switch (event->type()) {
        case QEvent::Hide:
            deleteLater();
            break;
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Paint:
        case QEvent::WindowActivate:
            if (!m_done && frameKnown(m_window)) {
                m_done = true;
                placeInTheMiddle(m_window);
                deleteLater();
            }
            break;
        default:
            break;
        }
        return false;
    }

private:
    QWidget *m_window;
    bool m_done = false;
};

} // namespace

void CenterOnScreen(QWidget *window)
{
    // A window not yet created does not know its frame; creating it lets the outer size count
    // where the frame is known already.
    if (!window->testAttribute(Qt::WA_WState_Created))
        window->winId();
    placeInTheMiddle(window);
    if (!frameKnown(window)) {
        // One watch per window, for the latest opening.
        for (QObject *child : window->children())
            delete dynamic_cast<FrameWatch *>(child);
        new FrameWatch(window);
    }
}
