// The terminal's signals: handlers that only take note and wake the waits.
#include "terminal/terminal_signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>

#include "terminal/terminal_state.h"

namespace {

constexpr int EndSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
static_assert(sizeof EndSignals / sizeof EndSignals[0] == EndSignalCount);

void Wake() {
    int saved = errno;
    const int wake = Terminal().Signals.WakeWrite.Get();
    if (wake >= 0) {
        char byte = 1;
        // A full pipe already wakes the waits; losing this byte loses nothing.
        [[maybe_unused]] ssize_t written = write(wake, &byte, 1);
    }
    errno = saved;
}

void OnEndSignal(int signal) {
    int none = 0;
    Terminal().Signals.EndSignal.compare_exchange_strong(none, signal);
    Wake();
}

void OnResize(int) {
    Terminal().Signals.Resized.store(true);
    Wake();
}

}  // namespace

// Installed before ncurses starts, which then leaves these signals to us.
void InstallTerminalSignals() {
    TerminalSignals& s = Terminal().Signals;
    int ends[2];
    if (!s.WakeRead.IsOpen() && pipe2(ends, O_NONBLOCK | O_CLOEXEC) == 0) {
        s.WakeRead.Reset(ends[0]);
        s.WakeWrite.Reset(ends[1]);
    }
    struct sigaction action = {};
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;  // file reads and writes go on undisturbed
    action.sa_handler = OnEndSignal;
    for (int i = 0; i < EndSignalCount; ++i) {
        sigaction(EndSignals[i], nullptr, &s.Previous[i]);
        // A signal ignored by whoever started us (nohup, a background job) stays ignored.
        s.Installed[i] = s.Previous[i].sa_handler != SIG_IGN;
        if (s.Installed[i]) sigaction(EndSignals[i], &action, nullptr);
    }
    action.sa_handler = OnResize;
    sigaction(SIGWINCH, &action, &s.PreviousResize);
}

void RestoreTerminalSignals() {
    TerminalSignals& s = Terminal().Signals;
    for (int i = 0; i < EndSignalCount; ++i)
        if (s.Installed[i]) sigaction(EndSignals[i], &s.Previous[i], nullptr);
    sigaction(SIGWINCH, &s.PreviousResize, nullptr);
}

int PendingEndSignal() { return Terminal().Signals.EndSignal.load(); }

void NoteEndSignal(int signal) {
    int none = 0;
    Terminal().Signals.EndSignal.compare_exchange_strong(none, signal);
}

// Read and cleared in one step: a resize that comes between the two is not lost.
bool TakeResize() { return Terminal().Signals.Resized.exchange(false); }

int WakeDescriptor() { return Terminal().Signals.WakeRead.Get(); }

void DrainWakes() {
    const int wake = Terminal().Signals.WakeRead.Get();
    char bytes[64];
    while (wake >= 0 && read(wake, bytes, sizeof bytes) > 0) {
    }
}

void WakeMainThread() { Wake(); }
