#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>

#include "platform/terminal_internal.h"

namespace {

// Read by the lock wait's watcher thread too: an atomic that needs no lock is
// safe in a signal handler and between threads.
std::atomic<int> EndSignal{0};
static_assert(std::atomic<int>::is_always_lock_free);
volatile sig_atomic_t ResizeSignal = 0;
int WakePipe[2] = {-1, -1};

constexpr int EndSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
constexpr int EndSignalCount = sizeof EndSignals / sizeof EndSignals[0];
struct sigaction Previous[EndSignalCount];
bool Installed[EndSignalCount] = {};
struct sigaction PreviousResize;

void Wake() {
    int saved = errno;
    if (WakePipe[1] >= 0) {
        char byte = 1;
        // A full pipe already wakes the waits; losing this byte loses nothing.
        [[maybe_unused]] ssize_t written = write(WakePipe[1], &byte, 1);
    }
    errno = saved;
}

void OnEndSignal(int signal) {
    int none = 0;
    EndSignal.compare_exchange_strong(none, signal);
    Wake();
}

void OnResize(int) {
    ResizeSignal = 1;
    Wake();
}

}  // namespace

// Installed before ncurses starts, which then leaves these signals to us.
void InstallTerminalSignals() {
    if (WakePipe[0] < 0 && pipe2(WakePipe, O_NONBLOCK | O_CLOEXEC) != 0) WakePipe[0] = WakePipe[1] = -1;
    struct sigaction action = {};
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;  // file reads and writes go on undisturbed
    action.sa_handler = OnEndSignal;
    for (int i = 0; i < EndSignalCount; ++i) {
        sigaction(EndSignals[i], nullptr, &Previous[i]);
        // A signal ignored by whoever started us (nohup, a background job) stays ignored.
        Installed[i] = Previous[i].sa_handler != SIG_IGN;
        if (Installed[i]) sigaction(EndSignals[i], &action, nullptr);
    }
    action.sa_handler = OnResize;
    sigaction(SIGWINCH, &action, &PreviousResize);
}

void RestoreTerminalSignals() {
    for (int i = 0; i < EndSignalCount; ++i)
        if (Installed[i]) sigaction(EndSignals[i], &Previous[i], nullptr);
    sigaction(SIGWINCH, &PreviousResize, nullptr);
}

int PendingEndSignal() { return EndSignal.load(); }

void NoteEndSignal(int signal) {
    int none = 0;
    EndSignal.compare_exchange_strong(none, signal);
}

bool TakeResize() {
    if (!ResizeSignal) return false;
    ResizeSignal = 0;
    return true;
}

int WakeDescriptor() { return WakePipe[0]; }

void DrainWakes() {
    char bytes[64];
    while (WakePipe[0] >= 0 && read(WakePipe[0], bytes, sizeof bytes) > 0) {
    }
}

void WakeMainThread() { Wake(); }
