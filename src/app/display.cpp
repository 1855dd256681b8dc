#include "display.h"

#include <QApplication>

#include <cstdio>
#include <unistd.h>
#include <vector>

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

} // namespace

std::unique_ptr<QApplication> openDisplay(char *programName)
{
    static char fallbackName[] = "tallyo";
    static char *arguments[] = {programName ? programName : fallbackName, nullptr};
    static int count = 1;
    const QtMessageHandler passOn = qInstallMessageHandler(holdMessage);
    auto app = std::make_unique<QApplication>(count, arguments);
    qInstallMessageHandler(passOn);
    // A display was found: what Qt said on the way is said as it would have been.
    for (const HeldMessage &held : heldMessages) {
        const QMessageLogContext context(held.file.constData(), held.line, held.function.constData(),
                                         held.category.constData());
        qt_message_output(held.type, context, held.text);
    }
    heldMessages.clear();
    return app;
}
