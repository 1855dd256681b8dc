#include "display.h"

#include <QApplication>

#include <cstdio>
#include <unistd.h>
#include <vector>
#include <xcb/xcb.h>

namespace {

// What Qt says while it opens the display, held back until it is known whether it could.
struct HeldMessage
{
    QtMsgType type;
    QByteArray category;
    QByteArray file;
    QByteArray function;
    int line;
    QString text;
};

std::vector<HeldMessage> heldMessages;

[[noreturn]] void endWithoutDisplay()
{
    QByteArray line = "tallyo: ";
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
        qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        line += "no display to open (DISPLAY is not set)";
    } else {
        // Qt's first word names the display it tried; the rest is its plugin list.
        line += "cannot open the display";
        if (!heldMessages.empty())
            line += ": " + heldMessages.front().text.toUtf8().trimmed();
    }
    line += '\n';
    const ssize_t written = ::write(STDERR_FILENO, line.constData(), size_t(line.size()));
    (void)written; // nothing more can be said
    // Qt is half set up and would abort on the way out: leave at once.
    ::_exit(1);
}

void holdMessage(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (type == QtFatalMsg)
        endWithoutDisplay();
    heldMessages.push_back({type, context.category, context.file, context.function, context.line, text});
}

bool xServerReachable()
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        return false;
    xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
    const bool reached = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    return reached;
}

// The display's plugin for Qt, or none to leave the choice to Qt. On a Wayland session the windows
// go to its X server (XWayland) where one answers: only there can a window place itself in the
// middle of the screen, and fixed-size, framed windows are what the X window managers draw.
// Wayland alone runs natively. A platform the user chose is taken as it is.
const char *platformPlugin()
{
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        return nullptr;
    if (qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") && qgetenv("XDG_SESSION_TYPE") != "wayland")
        return nullptr;
    return xServerReachable() ? "xcb" : "wayland";
}

} // namespace

std::unique_ptr<QApplication> openDisplay(char *programName)
{
    static char fallbackName[] = "tallyo";
    static char platformOption[] = "-platform";
    static char plugin[16] = {};
    static char *arguments[] = {programName ? programName : fallbackName, nullptr, nullptr, nullptr};
    static int count = 1;
    QByteArray sessionType;
    if (const char *chosen = platformPlugin()) {
        std::snprintf(plugin, sizeof plugin, "%s", chosen);
        arguments[1] = platformOption;
        arguments[2] = plugin;
        count = 3;
        // Qt reads the session type only to choose a plugin, and would say it ignores it: the
        // choice is made.
        sessionType = qgetenv("XDG_SESSION_TYPE");
        qunsetenv("XDG_SESSION_TYPE");
    }
    const QtMessageHandler passOn = qInstallMessageHandler(holdMessage);
    auto app = std::make_unique<QApplication>(count, arguments);
    qInstallMessageHandler(passOn);
    if (!sessionType.isEmpty())
        qputenv("XDG_SESSION_TYPE", sessionType);
    // A display was found: what Qt said on the way is said as it would have been.
    for (const HeldMessage &held : heldMessages) {
        const QMessageLogContext context(held.file.constData(), held.line, held.function.constData(),
                                         held.category.constData());
        qt_message_output(held.type, context, held.text);
    }
    heldMessages.clear();
    return app;
}
