#include "freshinput.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QStyleHints>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <vector>

namespace {

// Watches the input as the desktop hands it to the windows, before any control sees it: every
// press and key reaches a window first, once, whatever control it is for.
class FreshInput : public QObject
{
public:
    static FreshInput *instance()
    {
        static QPointer<FreshInput> filter;
        if (!filter) {
            filter = new FreshInput(qApp);
            qApp->installEventFilter(filter);
        }
        return filter;
    }

    void guard(QWidget *window)
    {
        std::erase_if(m_windows, [](const QPointer<QWidget> &w) { return w.isNull(); });
        m_windows.emplace_back(window);
    }

protected:
    bool eventFilter(QObject *receiver, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::Show:
        case QEvent::Hide:
            if (receiver->isWidgetType() && isGuarded(static_cast<QWidget *>(receiver)))
                m_windowCameOrWent = true;
            return false;
        case QEvent::MouseButtonPress:
            return qobject_cast<QWindow *>(receiver) && !takePress(receiver, static_cast<QMouseEvent *>(event));
        case QEvent::MouseButtonDblClick:
            return qobject_cast<QWindow *>(receiver) && (m_dropped & static_cast<QMouseEvent *>(event)->button());
        case QEvent::MouseButtonRelease:
            if (const Qt::MouseButton button = static_cast<QMouseEvent *>(event)->button();
                qobject_cast<QWindow *>(receiver) && (m_dropped & button)) {
                m_dropped &= ~button;
                return true;
            }
            return false;
        case QEvent::ShortcutOverride:
            // A held key fires no access key nor shortcut: taking the override keeps the key with
            // the focused control, as a plain key.
            if (static_cast<QKeyEvent *>(event)->isAutoRepeat() && windowOf(receiver)) {
                event->accept();
                return true;
            }
            return false;
        case QEvent::KeyPress:
            return static_cast<QKeyEvent *>(event)->isAutoRepeat() && qobject_cast<QWindow *>(receiver) &&
                   windowOf(receiver) && confirms(static_cast<QKeyEvent *>(event));
        default:
            return false;
        }
    }

private:
    using QObject::QObject;

    bool isGuarded(const QWidget *widget) const
    {
        return std::any_of(m_windows.begin(), m_windows.end(),
                           [widget](const QPointer<QWidget> &w) { return w == widget; });
    }

    // The guarded window that the event is for: given to its window, or to one of its controls.
    QWidget *windowOf(QObject *receiver) const
    {
        if (auto *window = qobject_cast<QWindow *>(receiver)) {
            for (const QPointer<QWidget> &w : m_windows) {
                if (w && w->windowHandle() == window)
                    return w;
            }
            return nullptr;
        }
        if (!receiver->isWidgetType())
            return nullptr;
        QWidget *window = static_cast<QWidget *>(receiver)->window();
        return isGuarded(window) ? window : nullptr;
    }

    // False for the second press of a double-click whose first press opened or closed a window:
    // it belongs to the gesture that is over, not to the window now under the pointer.
    bool takePress(QObject *receiver, const QMouseEvent *press)
    {
        const auto interval = ulong(QGuiApplication::styleHints()->mouseDoubleClickInterval());
        // Timestamps as the window system gives them; an earlier one than the last (another
        // clock) counts as long ago, as for Qt's own double-clicks.
        const bool sameGesture =
            m_windowCameOrWent && m_lastButton == press->button() && press->timestamp() - m_lastPress < interval;
        m_lastPress = press->timestamp();
        m_lastButton = press->button();
        if (sameGesture && windowOf(receiver)) {
            m_dropped |= press->button();
            return false;
        }
        m_windowCameOrWent = false;
        m_dropped &= ~press->button();
        return true;
    }

    // The keys that press a button or act as a window's Enter or Escape.
    static bool confirms(const QKeyEvent *key)
    {
        switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Escape:
            return true;
        case Qt::Key_Space:
            return qobject_cast<QAbstractButton *>(QApplication::focusWidget());
        default:
            return false;
        }
    }

    std::vector<QPointer<QWidget>> m_windows;
    ulong m_lastPress = 0;
    Qt::MouseButton m_lastButton = Qt::NoButton;
    bool m_windowCameOrWent = false; // since the last press
    Qt::MouseButtons m_dropped;      // pressed as part of a gesture that is over
};

} // namespace

void takeOnlyFreshInput(QWidget *window)
{
    FreshInput::instance()->guard(window);
}
