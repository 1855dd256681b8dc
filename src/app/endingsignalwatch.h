#pragma once

#include "renamerun.h"

#include <QObject>
#include <QPointer>

class QSocketNotifier;
class QWidget;

// Ends the program as QUIT would when the desktop or a terminal asks it to (SIGTERM at a logout,
// SIGHUP when the terminal closes, SIGINT for Ctrl+C). During a run, the rename in hand finishes,
// the run stops before the next file, and the program ends as a close asked during a run does:
// once the run has been handled. The signal itself only writes a byte into a pipe; all the rest
// happens here, on the user-interface thread. The watch owns the runs' stop: once an ending
// signal has come, no run of the program goes on or begins.
class EndingSignalWatch : public QObject
{
    Q_OBJECT

public:
    // Handles the ending signals from now on, for as long as this exists; one at a time in a
    // program, since the signals have one handler.
    explicit EndingSignalWatch(QObject *parent = nullptr);
    ~EndingSignalWatch() override;

    // The window whose close is QUIT, and whose runs heed the stop; before it is shown, an ending
    // signal ends the event loop, or the loop that has not begun as soon as it begins.
    void setMainWindow(QWidget *window);
    const RunStop &runStop() const { return m_runStop; }
    // The first ending signal taken, 0 for none: once the event loop has ended, the program ends
    // by it (endBySignal), so that whoever started it sees it was ended.
    int signalTaken() const { return m_signal; }

signals:
    // An ending signal came and has been acted on.
    void endAsked(int signal);

private:
    void takeSignals();
    void endEventLoop();

    QSocketNotifier *m_notifier = nullptr;
    QPointer<QWidget> m_mainWindow;
    RunStop m_runStop;
    int m_signal = 0;
};
