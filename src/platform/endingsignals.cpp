/*
 * Blocks the ending signals through the calling thread's mask, and ends the process by restoring a
 * signal's default action before raising it.
 */
#include "endingsignals.h"

#include <pthread.h>

namespace platform {

EndingSignalsHeld::EndingSignalsHeld()
{
    sigset_t ending;
    sigemptyset(&ending);
    for (const int signal : EndingSignals)
        sigaddset(&ending, signal);
    pthread_sigmask(SIG_BLOCK, &ending, &m_before);
}

EndingSignalsHeld::~EndingSignalsHeld()
{
    // Puts back the whole earlier mask, so a signal already blocked before the constructor stays
    // blocked.
    pthread_sigmask(SIG_SETMASK, &m_before, nullptr);
}

int endBySignal(int signal)
{
    struct sigaction byDefault = {};
    byDefault.sa_handler = SIG_DFL;
    sigemptyset(&byDefault.sa_mask);
    ::sigaction(signal, &byDefault, nullptr);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signal);
    // A blocked signal would only stay pending after raise.
    pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
    ::raise(signal);
    return 128 + signal;
}

} // namespace platform
