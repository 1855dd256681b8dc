#pragma once

#include "renamerun.h"

#include <QFutureWatcher>
#include <QObject>
#include <QPointer>

#include <memory>

class Extension;
class InputHold;
class SelectForm;

// The extension dialog and its RENAME, from the press to the closing re-read or the stop: the
// check of a negative increment, the renames on a thread of Qt's pool, then, back on the
// user-interface thread, the message of a failure, the re-read and the closing of the dialog.
//
// The press returns once the renames have begun; the event loop goes on turning, so the windows
// paint and the desktop gets its answers. The user's input to both windows is held meanwhile and
// handed back in the order it came once the run has been handled: to the user the run is one
// step, as if nothing had been pressed during it, and nothing acts on the lists the run reads.
// Neither window closes before then; a close asked meanwhile is QUIT once the run has ended.
class ExtensionRename : public QObject
{
    Q_OBJECT

public:
    explicit ExtensionRename(SelectForm *form);
    ~ExtensionRename() override;

    // The main window's RENAME: the dialog made if it is not open, centred, shown and given the
    // focus; an open one keeps its text.
    void openDialog();
    Extension *dialog() const;
    void closeDialog();

    // From the dialog's RENAME until its handling has ended.
    bool inHand() const { return m_inHand; }
    // The dialog's RENAME.
    void start();
    // RenameIt: the renames of the rename list, on the worker; the handling goes on when they end.
    void renameIt();
    // The main window was asked to close during the run: QUIT once the run has ended.
    void quitWhenDone() { m_quitWhenDone = true; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void renamed();
    void end();

    SelectForm *m_form;
    QPointer<Extension> m_dialog;
    QFutureWatcher<RenameOutcome> m_renames;
    std::unique_ptr<InputHold> m_hold;
    bool m_inHand = false;
    bool m_quitWhenDone = false;
};
