#include "extensionrename.h"

#include "centeronscreen.h"
#include "dirlist.h"
#include "extension.h"
#include "inputhold.h"
#include "numbers.h"
#include "selectform.h"

#include <QEvent>
#include <QGuiApplication>
#include <QLineEdit>
#include <QtConcurrent/QtConcurrentRun>

#include <exception>

namespace {

// The renames, on the worker: they read only their own copies, and whatever escapes them is a
// failure of the run like any other, told to the user when the run is handled.
RenameOutcome renamesApart(const QByteArray &folder, const platform::Names &names, const RenameParameters &parameters)
{
    const auto stopped = [](const QString &why) {
        RenameOutcome outcome;
        outcome.failedIndex = 0;
        outcome.error.number = platform::PathFileAccessError;
        outcome.error.description = QStringLiteral("The renames stopped on an unexpected fault (%1).").arg(why);
        return outcome;
    };
    try {
        return runRenames(folder, names, parameters);
    } catch (const std::exception &fault) {
        return stopped(QString::fromLocal8Bit(fault.what()));
    } catch (...) {
        return stopped(QStringLiteral("unknown"));
    }
}

} // namespace

ExtensionRename::ExtensionRename(SelectForm *form) : QObject(form), m_form(form)
{
    connect(&m_renames, &QFutureWatcherBase::finished, this, &ExtensionRename::renamed);
}

// The renames hold copies of what they work on: a window gone before them leaves them nothing
// to touch.
ExtensionRename::~ExtensionRename() = default;

void ExtensionRename::openDialog()
{
    if (!m_dialog) {
        m_dialog = new Extension(m_form);
        m_dialog->installEventFilter(this);
        connect(m_dialog, &Extension::renameClicked, this, &ExtensionRename::start);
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

void ExtensionRename::start()
{
    if (m_inHand)
        return; // a press that reached the dialog while its own run was being handled
    m_inHand = true;
    m_hold = std::make_unique<InputHold>(std::initializer_list<QWidget *>{m_form, m_dialog});
    m_form->RenameOK = true;
    bool run = true;
    if (TextToNumber(m_form->IncrementValue->text()) < 0) {
        bool fits = true;
        const qint64 last = m_form->Confere(&fits);
        if (!fits) {
            m_form->reportOutOfRange();
            m_form->RenameOK = false;
            run = false;
        } else if (last < 0) {
            m_form->IncrementError();
            run = false;
        }
    }
    if (!run) {
        end();
        return;
    }
    m_form->setCursor(Qt::WaitCursor);
    m_form->RenameIt();
}

void ExtensionRename::renameIt()
{
    const RenameParameters parameters{m_form->FinalPreffix->text(), m_form->StNumber->text(),
                                      m_form->IncrementValue->text(),
                                      m_dialog ? m_dialog->ChangeString->text() : QStringLiteral("*")};
    // The worker's own copy of the list: it shares the names' buffer, and a change of the list
    // made meanwhile would leave it as it is.
    m_renames.setFuture(
        QtConcurrent::run(renamesApart, m_form->Dir1->path(), m_form->renameList().names(), parameters));
}

void ExtensionRename::renamed()
{
    const RenameOutcome outcome = m_renames.result();
    m_form->unsetCursor();
    if (outcome.numbersOutOfRange) {
        m_form->RenameOK = false;
        m_form->reportOutOfRange();
    } else if (!outcome.complete()) {
        // Stopped by a failure, a failed sync or the program's end: the lists stay as they were.
        m_form->RenameOK = false;
        if (outcome.error)
            m_form->handleFileError(outcome.error);
    }
    end();
}

void ExtensionRename::end()
{
    if (m_form->RenameOK)
        m_form->ReadDirectory();
    m_inHand = false;
    closeDialog();
    if (std::exchange(m_quitWhenDone, false))
        m_form->quit();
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
