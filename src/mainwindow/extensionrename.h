#pragma once

#include "renamerun.h"

#include <QFutureWatcher>
#include <QObject>
#include <QPointer>

#include <memory>

class Extension;
class InputHold;
class QWidget;

// The extension dialog and the run its RENAME starts: the dialog's life, the renames of one
// request on a thread of Qt's pool, and the end of the run's handling. The window it works for
// decides what a RENAME does (renameAsked) and reports the outcome (finished); the run knows
// nothing of that window but its input and its close.
//
// From the dialog's RENAME until the run has been handled, the event loop goes on turning, so
// the windows paint and the desktop gets its answers; the user's input to both windows is held
// meanwhile and handed back in the order it came once the run has been handled: to the user the
// run is one step, as if nothing had been pressed during it, and nothing acts on the lists the
// run reads. Neither window closes before then; a close asked meanwhile is QUIT once the run has
// ended.
class ExtensionRename : public QObject
{
    Q_OBJECT

public:
    explicit ExtensionRename(QWidget *window);
    ~ExtensionRename() override;

    // The main window's RENAME: the dialog made if it is not open, centred, shown and given the
    // focus; an open one keeps its text.
    void openDialog();
    Extension *dialog() const;
    void closeDialog();

    // From the dialog's RENAME until its handling has ended.
    bool inHand() const { return m_inHand; }
    // Begins the renames of the request on the worker; finished() follows once they end. Only
    // while the dialog's RENAME is in hand, once.
    void startRun(RenameRequest request);
    // The window was asked to close during the run: it closes once the run has ended.
    void quitWhenDone() { m_quitWhenDone = true; }

signals:
    // The dialog's RENAME: startRun() now, or leave it, and the handling ends at once.
    void renameAsked();
    // The renames have ended: the window reports and re-reads before the dialog closes.
    void finished(const RenameOutcome &outcome);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void renamePressed();
    void renameIt(RenameRequest request);
    void renamesEnded();
    void endHandling();

    QWidget *m_window;
    QPointer<Extension> m_dialog;
    QFutureWatcher<RenameOutcome> m_renames;
    std::unique_ptr<InputHold> m_hold;
    bool m_inHand = false;
    bool m_started = false;
    bool m_quitWhenDone = false;
};
