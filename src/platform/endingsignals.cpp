/*
 * Blocks the ending signals for one thread, from construction to destruction.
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
    // Restores the whole earlier mask instead of unblocking, so a signal already blocked before
    // stays blocked.
    pthread_sigmask(SIG_SETMASK, &m_before, nullptr);
}

} // namespace platform
