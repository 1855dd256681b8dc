#include "extensionrename.h"

#include "centeronscreen.h"
#include "extension.h"
#include "inputhold.h"

#include <QEvent>
#include <QGuiApplication>
#include <QLineEdit>
#include <QtConcurrent/QtConcurrentRun>

#include <exception>

namespace {

// The renames, on the worker: they read only their own copies, and whatever escapes them is a
// failure of the run like any other, told to the user when the run is handled.
RenameOutcome renamesApart(const RenameRequest &request)
{
    const auto stopped = [](const QString &why) {
        RenameOutcome outcome;
        outcome.failedIndex = 0;
        outcome.error.number = platform::PathFileAccessError;
        outcome.error.description = QStringLiteral("The renames stopped on an unexpected fault (%1).").arg(why);
        return outcome;
    };
    try {
        return runRenames(request);
    } catch (const std::exception &fault) {
        return stopped(QString::fromLocal8Bit(fault.what()));
    } catch (...) {
        return stopped(QStringLiteral("unknown"));
    }
}

} // namespace

ExtensionRename::ExtensionRename(QWidget *window) : QObject(window), m_window(window)
{
    connect(&m_renames, &QFutureWatcherBase::finished, this, &ExtensionRename::renamesEnded);
}

// The renames hold copies of what they work on: a window gone before them leaves them nothing
// to touch.
ExtensionRename::~ExtensionRename() = default;

void ExtensionRename::openDialog()
{
    if (!m_dialog) {
        m_dialog = new Extension(m_window);
        m_dialog->installEventFilter(this);
        connect(m_dialog, &Extension::renameClicked, this, &ExtensionRename::renamePressed);
        connect(m_dialog, &Extension::cancelClicked, this, &ExtensionRename::closeDialog);
    }
    CenterOnScreen(m_dialog);
    m_dialog->show();
    // Without a window system there is nothing to raise above, and the platform would warn.
    if (QGuiApplication::platformName() != u"offscreen")
        m_dialog->raise();
    m_dialog->activateWindow();
    m_dialog->ChangeString->setFocus(Qt::OtherFocusReason);
}

Extension *ExtensionRename::dialog() const
{
    return m_dialog;
}

void ExtensionRename::closeDialog()
{
    if (m_dialog)
        m_dialog->close();
}

void ExtensionRename::renamePressed()
{
    if (m_inHand)
        return; // a press that reached the dialog while its own run was being handled
    m_inHand = true;
    m_started = false;
    m_hold = std::make_unique<InputHold>(std::initializer_list<QWidget *>{m_window, m_dialog});
    emit renameAsked();
    // No run began (the increment refused, the numbers out of range): the handling ends here.
    if (!m_started)
        endHandling();
}

void ExtensionRename::startRun(RenameRequest request)
{
    if (!m_inHand || std::exchange(m_started, true))
        return;
    renameIt(std::move(request));
}

void ExtensionRename::renameIt(RenameRequest request)
{
    // The worker's own copy of the request: the names share the list's buffer, and a change of
    // the list made meanwhile would leave them as they are.
    m_renames.setFuture(QtConcurrent::run(renamesApart, std::move(request)));
}

void ExtensionRename::renamesEnded()
{
    emit finished(m_renames.result());
    endHandling();
}

void ExtensionRename::endHandling()
{
    m_inHand = false;
    closeDialog();
    if (std::exchange(m_quitWhenDone, false))
        m_window->close();
    // What the user did meanwhile is handled now, after the run, in the order it came.
    m_hold.reset();
}

bool ExtensionRename::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Close && m_inHand && watched == m_dialog) {
        // The run reads and closes the dialog itself when it ends.
        event->ignore();
        return true;
    }
    return QObject::eventFilter(watched, event);
}
