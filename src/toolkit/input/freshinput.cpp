#include "freshinput.h"

#include "inputrules.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QStyleHints>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cstdlib>
#include <unordered_map>
#include <vector>
#include <xcb/xcb.h>
// The keyboard extension's header names a member `explicit`, which C++ takes for its keyword.
#define explicit explicit_
#include <xcb/xkb.h>
#undef explicit

namespace {

// Which presses of a key are its repeats while it is held down, told without Qt's auto-repeat
// flag alone: Qt's xcb plugin marks a repeat only when it finds the X server's release and press
// of one repeat side by side in its queue, which a busy machine does not always give it. So the
// X server is asked to send a held key as presses alone (detectable auto-repeat): a press of a
// key that is down is a repeat, however late it is handled. Should the server refuse, a press at
// the very time of the key's last release is one, as the server's pairs come. Elsewhere the
// platform marks its repeats itself.
class HeldKeys
{
public:
    void askForPressesOnly()
    {
        auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        if (QGuiApplication::platformName() != u"xcb" || !x11 || !x11->connection())
            return;
        xcb_connection_t *connection = x11->connection();
        constexpr uint32_t PressesOnly = XCB_XKB_PER_CLIENT_FLAG_DETECTABLE_AUTO_REPEAT;
        xcb_xkb_per_client_flags_reply_t *granted = xcb_xkb_per_client_flags_reply(
            connection,
            xcb_xkb_per_client_flags(connection, XCB_XKB_ID_USE_CORE_KBD, PressesOnly, PressesOnly, 0, 0, 0), nullptr);
        m_told = granted && (granted->value & PressesOnly) ? Told::ByPressesOnly : Told::ByPairs;
        free(granted);
        xcb_xkb_get_controls_reply_t *controls =
            xcb_xkb_get_controls_reply(connection, xcb_xkb_get_controls(connection, XCB_XKB_ID_USE_CORE_KBD), nullptr);
        if (controls)
            m_repeatDelay = controls->repeatDelay;
        free(controls);
    }

    // A press as its window gets it (`first`: the window system's own event, seen once), or as
    // a control gets it; the same press gives the same answer each time.
    bool isRepeat(const QKeyEvent *press, bool first)
    {
        if (press->isAutoRepeat())
            return true;
        if (m_told == Told::ByFlag)
            return false;
        Key &key = m_keys[idOf(press)];
        const ulong time = press->timestamp();
        // An event without the window system's time is a copy of one already seen (as Qt's
        // accessibility bridge makes).
        if (time == 0 || !first || time == key.pressedAt)
            return key.down && key.pressRepeated && (time == 0 || time == key.pressedAt);
        // The server repeats a held key within its delay, on its own clock, however busy; a key
        // seen down for longer was let go unseen (while no window of the program had the
        // keyboard).
        const bool held = key.down && time - key.pressedAt <= m_repeatDelay + SlowServer;
        key.pressRepeated = m_told == Told::ByPressesOnly ? held : time == key.releasedAt;
        key.down = true;
        key.pressedAt = time;
        return key.pressRepeated;
    }

    void released(const QKeyEvent *release)
    {
        Key &key = m_keys[idOf(release)];
        key.releasedAt = release->timestamp();
        if (!release->isAutoRepeat())
            key.down = false;
    }

    // A key let go while another program had the keyboard is let go unseen.
    void forget() { m_keys.clear(); }

private:
    enum class Told { ByFlag, ByPressesOnly, ByPairs };
    static constexpr ulong SlowServer = 2000; // ms a repeat may come late on a busy machine

    struct Key
    {
        bool down = false;
        bool pressRepeated = false;
        ulong pressedAt = 0;
        ulong releasedAt = 0;
    };

    static quint32 idOf(const QKeyEvent *key)
    {
        return key->nativeScanCode() ? key->nativeScanCode() : quint32(key->key());
    }

    std::unordered_map<quint32, Key> m_keys;
    Told m_told = Told::ByFlag;
    ulong m_repeatDelay = 660; // the X server's default
};

// Watches the input as the desktop hands it to the windows, before any control sees it: every
// press and key reaches a window first, once, whatever control it is for (inputrules.h).
class FreshInput : public QObject
{
public:
    static FreshInput *instance()
    {
        static QPointer<FreshInput> filter;
        if (!filter) {
            filter = new FreshInput(qApp);
            qApp->installEventFilter(filter);
            filter->m_keys.askForPressesOnly();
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
        const bool toWindow = qobject_cast<QWindow *>(receiver);
        switch (event->type()) {
        case QEvent::Show:
        case QEvent::Hide:
            if (receiver->isWidgetType() && isGuarded(static_cast<QWidget *>(receiver)))
                m_windowCameOrWent = true;
            return false;
        case QEvent::ApplicationStateChange:
            if (QGuiApplication::applicationState() != Qt::ApplicationActive)
                m_keys.forget();
            return false;
        case QEvent::MouseButtonPress:
            return toWindow && !takePress(receiver, static_cast<QMouseEvent *>(event));
        case QEvent::MouseButtonDblClick:
            return toWindow && (m_dropped & static_cast<QMouseEvent *>(event)->button());
        case QEvent::MouseButtonRelease:
            if (const Qt::MouseButton button = static_cast<QMouseEvent *>(event)->button();
                toWindow && (m_dropped & button)) {
                m_dropped &= ~button;
                return true;
            }
            return false;
        case QEvent::ShortcutOverride:
            // A held key fires no access key nor shortcut: taking the override keeps the key with
            // the focused control, as a plain key.
            if (m_keys.isRepeat(static_cast<QKeyEvent *>(event), toWindow) && windowAmong(receiver, m_windows)) {
                event->accept();
                return true;
            }
            return false;
        case QEvent::KeyPress:
            return toWindow && m_keys.isRepeat(static_cast<QKeyEvent *>(event), true) &&
                   windowAmong(receiver, m_windows) && confirms(static_cast<QKeyEvent *>(event));
        case QEvent::KeyRelease:
            if (toWindow)
                m_keys.released(static_cast<QKeyEvent *>(event));
            return false;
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

    // False for the second press of a double-click whose first press opened or closed a window:
    // it belongs to the gesture that is over, not to the window now under the pointer. A press
    // elsewhere is a click of its own, as for Qt's own double-clicks.
    bool takePress(QObject *receiver, const QMouseEvent *press)
    {
        const auto interval = ulong(QGuiApplication::styleHints()->mouseDoubleClickInterval());
        const qreal distance = QGuiApplication::styleHints()->mouseDoubleClickDistance();
        const QPointF moved = press->globalPosition() - m_lastPressAt;
        // Timestamps as the window system gives them; an earlier one than the last (another
        // clock) counts as long ago, as for Qt's own double-clicks.
        const bool sameGesture = m_windowCameOrWent && m_lastButton == press->button() &&
                                 press->timestamp() - m_lastPress < interval && qAbs(moved.x()) <= distance &&
                                 qAbs(moved.y()) <= distance;
        m_lastPress = press->timestamp();
        m_lastPressAt = press->globalPosition();
        m_lastButton = press->button();
        if (sameGesture && windowAmong(receiver, m_windows)) {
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
    HeldKeys m_keys;
    ulong m_lastPress = 0;
    QPointF m_lastPressAt;
    Qt::MouseButton m_lastButton = Qt::NoButton;
    bool m_windowCameOrWent = false; // since the last press
    Qt::MouseButtons m_dropped;      // pressed as part of a gesture that is over
};

} // namespace

void takeOnlyFreshInput(QWidget *window)
{
    FreshInput::instance()->guard(window);
}
