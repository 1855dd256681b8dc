#pragma once

#include "selectform.h"

#include <QObject>
#include <QPointer>

// The base of the main-window tests: before each test the main window is shown and active as
// the user gets it, any Qt warning fails the test, and so does a change that leaves the rename
// list out of step with its duplicate table; after it the window is closed with
// nothing left on screen and no prepared box answer left over.
class MainWindowTest : public QObject
{
    Q_OBJECT

protected:
    QPointer<SelectForm> m_form;
    // Closes the window and opens a new one, as at the program's start (under a changed OS).
    void reopenWindow();
    // The dialog's RENAME returns once the renames have begun: true once their handling has
    // ended, or the window is gone.
    bool runEnded() const { return !m_form || !m_form->runInHand(); }

private slots:
    void init();
    void cleanup();
};
