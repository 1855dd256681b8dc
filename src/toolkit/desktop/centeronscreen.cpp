#include "centeronscreen.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <QDeadlineTimer>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
#include <poll.h>
#include <xcb/xcb.h>

namespace {

// Moves the window so that its outer box sits in the middle of its screen. A frame the window
// manager is yet to draw is not in the window's outer size so far: it is added when known.
void placeInTheMiddle(QWidget *window, const QMargins &frameToCome = {})
{
    QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    const QRect area = screen->geometry();
    const QSize outer = window->frameGeometry().size().grownBy(frameToCome);
    // Left before top; a half pixel rounds down to the pixel grid.
    const int left = area.x() + (area.width() - outer.width()) / 2;
    const int top = area.y() + (area.height() - outer.height()) / 2;
    window->move(left + frameToCome.left(), top + frameToCome.top());
}

bool frameKnown(const QWidget *window)
{
    return window->frameGeometry().size() != window->size();
}

xcb_atom_t atomNamed(xcb_connection_t *connection, const char *name)
{
    const auto cookie = xcb_intern_atom(connection, false, uint16_t(std::strlen(name)), name);
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

bool supportedByTheManager(xcb_connection_t *connection, xcb_window_t root, xcb_atom_t feature)
{
    const auto cookie =
        xcb_get_property(connection, false, root, atomNamed(connection, "_NET_SUPPORTED"), XCB_ATOM_ATOM, 0, 1024);
    xcb_get_property_reply_t *reply = xcb_get_property_reply(connection, cookie, nullptr);
    bool supported = false;
    if (reply && reply->format == 32) {
        const auto *atoms = static_cast<const xcb_atom_t *>(xcb_get_property_value(reply));
        const int count = xcb_get_property_value_length(reply) / int(sizeof(xcb_atom_t));
        supported = std::find(atoms, atoms + count, feature) != atoms + count;
    }
    std::free(reply);
    return supported;
}

// Waits for the manager to set the window's frame extents, on a connection of its own that is
// told of the window's property changes (Qt's own connection hands its events to its
// windows), at most a bounded time. Device pixels, left, right, top, bottom; none when not told.
std::optional<QMargins> awaitFrameExtents(xcb_connection_t *watcher, xcb_window_t id, xcb_atom_t extents,
                                          const std::function<void()> &request)
{
    const auto read = [&]() -> std::optional<QMargins> {
        const auto cookie = xcb_get_property(watcher, false, id, extents, XCB_ATOM_CARDINAL, 0, 4);
        xcb_get_property_reply_t *reply = xcb_get_property_reply(watcher, cookie, nullptr);
        std::optional<QMargins> margins;
        if (reply && reply->format == 32 && xcb_get_property_value_length(reply) == 16) {
            const auto *value = static_cast<const uint32_t *>(xcb_get_property_value(reply));
            margins = QMargins(int(value[0]), int(value[2]), int(value[1]), int(value[3]));
        }
        std::free(reply);
        return margins;
    };
    const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(watcher, id, XCB_CW_EVENT_MASK, &mask);
    // Listening before asking: an answer can come no sooner than the request.
    if (std::optional<QMargins> known = read())
        return known;
    request();
    // The manager answers within milliseconds; a busy one is not waited for long.
    const QDeadlineTimer deadline(200);
    pollfd watch{xcb_get_file_descriptor(watcher), POLLIN, 0};
    while (!deadline.hasExpired()) {
        while (xcb_generic_event_t *event = xcb_poll_for_event(watcher)) {
            const bool answer = (event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY &&
                                reinterpret_cast<const xcb_property_notify_event_t *>(event)->atom == extents;
            std::free(event);
            if (answer)
                return read();
        }
        if (xcb_connection_has_error(watcher) || poll(&watch, 1, int(deadline.remainingTime())) <= 0)
            break;
    }
    return read();
}

// An X11 window manager that supports it tells the frame it will draw around a window not yet
// mapped, so that the window is placed by its outer size before it appears, and does not jump
// once framed. Empty margins where there is no such answer (no manager, another platform).
// In the window's own units: the manager counts device pixels.
QMargins frameToCome(QWidget *window)
{
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (QGuiApplication::platformName() != QLatin1String("xcb") || !x11 || !x11->connection() || window->isVisible())
        return {};
    xcb_connection_t *connection = x11->connection();
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const xcb_atom_t request = atomNamed(connection, "_NET_REQUEST_FRAME_EXTENTS");
    if (!screen || !supportedByTheManager(connection, screen->root, request))
        return {};
    xcb_connection_t *watcher = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(watcher)) {
        xcb_disconnect(watcher);
        return {};
    }
    const auto id = xcb_window_t(window->internalWinId());
    const std::optional<QMargins> extents =
        awaitFrameExtents(watcher, id, atomNamed(watcher, "_NET_FRAME_EXTENTS"), [&] {
            xcb_client_message_event_t message = {};
            message.response_type = XCB_CLIENT_MESSAGE;
            message.format = 32;
            message.window = id;
            message.type = request;
            xcb_send_event(connection, false, screen->root,
                           XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                           reinterpret_cast<const char *>(&message));
            xcb_flush(connection);
        });
    xcb_disconnect(watcher);
    if (!extents)
        return {};
    const qreal ratio = window->devicePixelRatioF();
    const auto logical = [ratio](int devicePixels) { return qRound(devicePixels / ratio); };
    return {logical(extents->left()), logical(extents->top()), logical(extents->right()), logical(extents->bottom())};
}

// Where the frame was not known in advance, it is known only after the window is mapped. This
// watch centres the window once more as soon as its frame is known, and ends there (the user may
// move the window afterwards) or when the window is hidden.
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
    // where the frame is known already. Qt would give every control of the window's owner a
    // native window of its own along with it: a press on one of them would reach that control's
    // QWindow, not its window's, and nothing here needs them.
    if (!window->testAttribute(Qt::WA_WState_Created)) {
        const bool siblings = QCoreApplication::testAttribute(Qt::AA_DontCreateNativeWidgetSiblings);
        QCoreApplication::setAttribute(Qt::AA_DontCreateNativeWidgetSiblings);
        window->winId();
        QCoreApplication::setAttribute(Qt::AA_DontCreateNativeWidgetSiblings, siblings);
    }
    if (frameKnown(window)) {
        placeInTheMiddle(window);
        return;
    }
    placeInTheMiddle(window, frameToCome(window));
    // One watch per window, for the latest opening; the children are looked at in a copy of
    // their list, which a deletion changes.
    const QObjectList children = window->children();
    for (QObject *child : children)
        delete dynamic_cast<FrameWatch *>(child);
    new FrameWatch(window);
}
