#include "endingsignalwatch.h"

#include "endingsignals.h"
#include "selectform.h"

#include <QApplication>
#include <QSocketNotifier>
#include <QThread>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

// The pipe's ends: the handler writes the signal's number, the watch reads it.
int signalPipe[2] = {-1, -1};
struct sigaction previous[platform::EndingSignals.size()];
bool watching = false;

// Only async-signal-safe calls here: write(), and errno kept for the code the signal cut into.
void onEndingSignal(int signal)
{
    const int saved = errno;
    const unsigned char byte = static_cast<unsigned char>(signal);
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[1], &byte, 1);
    errno = saved;
}

} // namespace

EndingSignalWatch::EndingSignalWatch(QObject *parent) : QObject(parent)
{
    Q_ASSERT_X(!watching, "EndingSignalWatch", "a second watch of the ending signals");
    if (::pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    m_notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &EndingSignalWatch::takeSignals);
    struct sigaction action = {};
    action.sa_handler = onEndingSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART; // calls the signal cut into go on
    for (std::size_t i = 0; i < platform::EndingSignals.size(); ++i) {
        ::sigaction(platform::EndingSignals[i], nullptr, &previous[i]);
        // A signal ignored from the start stays ignored: started with nohup, the program outlives
        // its terminal.
        if (previous[i].sa_handler != SIG_IGN)
            ::sigaction(platform::EndingSignals[i], &action, nullptr);
    }
    watching = true;
}

EndingSignalWatch::~EndingSignalWatch()
{
    if (!m_notifier)
        return;
    for (std::size_t i = 0; i < platform::EndingSignals.size(); ++i)
        ::sigaction(platform::EndingSignals[i], &previous[i], nullptr);
    delete m_notifier;
    ::close(signalPipe[0]);
    ::close(signalPipe[1]);
    signalPipe[0] = signalPipe[1] = -1;
    watching = false;
}

void EndingSignalWatch::setMainWindow(QWidget *window)
{
    m_mainWindow = window;
    if (auto *form = qobject_cast<SelectForm *>(window))
        form->setRunStop(m_runStop);
}

void EndingSignalWatch::takeSignals()
{
    unsigned char byte = 0;
    int signal = 0;
    while (::read(signalPipe[0], &byte, 1) == 1)
        signal = byte;
    if (signal == 0)
        return;
    if (m_signal == 0)
        m_signal = signal;
    // A run in hand stops before its next file; any run that would start now does nothing.
    m_runStop.request();
    // A box the user has not answered is answered as Escape would (every box of the program has
    // OK as its escape): the program is going, and what waited for the box goes on to its end.
    for (QWidget *box = QApplication::activeModalWidget(); box; box = QApplication::activeModalWidget()) {
        if (!box->close() || QApplication::activeModalWidget() == box)
            break;
    }
    // The main window's close is QUIT; during a run it is QUIT once the run has been handled.
    if (m_mainWindow)
        m_mainWindow->close();
    else
        endEventLoop(); // the splash refuses a close; nothing of the program is in hand yet
    emit endAsked(signal);
}

void EndingSignalWatch::endEventLoop()
{
    // Showing the splash handles the events already waiting, a signal's among them, before the
    // event loop has begun: an exit asked then would be lost, and the program would go on. It is
    // asked again from within the loop.
    if (QThread::currentThread()->loopLevel() == 0)
        QMetaObject::invokeMethod(this, &EndingSignalWatch::endEventLoop, Qt::QueuedConnection);
    else
        QCoreApplication::exit(0);
}
