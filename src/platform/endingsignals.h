#pragma once

#include <array>
#include <csignal>

namespace platform {

// The signals by which the desktop or a terminal asks the program to end: a logout, a closed
// terminal, Ctrl+C.
inline constexpr std::array<int, 3> EndingSignals{SIGTERM, SIGHUP, SIGINT};

// Keeps the ending signals away from the calling thread while it exists, so that they reach the
// user-interface thread, and no call of this thread is cut short by one.
class EndingSignalsHeld
{
public:
    EndingSignalsHeld();
    ~EndingSignalsHeld();
    EndingSignalsHeld(const EndingSignalsHeld &) = delete;
    EndingSignalsHeld &operator=(const EndingSignalsHeld &) = delete;

private:
    sigset_t m_before;
};

// Ends the program by an ending signal that it has handled, as the signal alone would have ended
// it: a shell sees 128 + the signal's number, a session manager a program ended. Returns that
// number should the program outlive the signal.
int endBySignal(int signal);

} // namespace platform
