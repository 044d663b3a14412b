#include "platform/command_wait.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cmath>
#include <csignal>
#include <ctime>

#include "platform/system_clock.h"

namespace {

// What the handler writes, all it reaches: an atomic that needs no lock is
// safe in a handler. A handler is given no argument to reach a record by.
std::atomic<bool> Ended{false};
std::atomic<int> WakeWrite{-1};  // the pipe's write end while the handlers are installed
static_assert(std::atomic<bool>::is_always_lock_free && std::atomic<int>::is_always_lock_free);

constexpr int EndSignals[] = {SIGINT, SIGTERM};

void OnEnd(int) {
    int saved = errno;
    Ended.store(true);
    if (int wake = WakeWrite.load(); wake >= 0) {
        char byte = 1;
        [[maybe_unused]] ssize_t written = write(wake, &byte, 1);  // a full pipe wakes the wait already
    }
    errno = saved;
}

}  // namespace

CommandEndSignals::CommandEndSignals() {
    int ends[2];
    if (pipe2(ends, O_NONBLOCK | O_CLOEXEC) == 0) {
        WakeRead.Reset(ends[0]);
        WakeWrite.Reset(ends[1]);
    }
    Ended.store(false);
    ::WakeWrite.store(WakeWrite.Get());
    struct sigaction action = {};
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;  // a file read goes on; the poll below is woken all the same
    action.sa_handler = OnEnd;
    for (int i = 0; i < 2; ++i) {
        sigaction(EndSignals[i], nullptr, &Previous[i]);
        Installed[i] = Previous[i].sa_handler != SIG_IGN;
        if (Installed[i]) sigaction(EndSignals[i], &action, nullptr);
    }
}

CommandEndSignals::~CommandEndSignals() {
    for (int i = 0; i < 2; ++i)
        if (Installed[i]) sigaction(EndSignals[i], &Previous[i], nullptr);
    ::WakeWrite.store(-1);  // before the pipe closes with its owner
}

CommandWake AwaitCommandEvent(const CommandEndSignals& ends, ChangeWatch& watch, double seconds, int output) {
    const double until = MonotonicSeconds() + std::max(seconds, 0.0);
    for (;;) {
        if (Ended.load()) return CommandWake::Ended;
        double left = until - MonotonicSeconds();
        if (left <= 0) return CommandWake::Due;
        double wait = left;
        if (double pause = ChangeWatchPause(watch); pause > 0) wait = std::min(wait, pause);
        int timeout = static_cast<int>(std::min(std::ceil(wait * 1000), static_cast<double>(INT_MAX)));
        // No events asked of the output: poll still reports an error (a pipe
        // without a reader) or a hang-up, and nothing else of it.
        pollfd waits[3] = {{ends.WakeDescriptor(), POLLIN, 0}, {ChangeWatchDescriptor(watch), POLLIN, 0}, {output, 0, 0}};
        int ready = poll(waits, 3, timeout);
        if (ready < 0 && errno == EINTR) continue;
        if (ready < 0) {
            // Nothing to wait on (no memory for it): the time passes all the same.
            timespec pause = {static_cast<time_t>(timeout / 1000), static_cast<long>(timeout % 1000) * 1000000};
            nanosleep(&pause, nullptr);
            return CommandWake::Due;
        }
        if (ready == 0) {
            if (MonotonicSeconds() < until) continue;  // the change watch's pause ended: offered again
            return CommandWake::Due;
        }
        if (waits[0].revents) return CommandWake::Ended;
        if (waits[2].revents & (POLLERR | POLLHUP | POLLNVAL)) return CommandWake::OutputClosed;
        if (waits[1].revents) {
            DrainChangeWatch(watch);
            return CommandWake::Changed;
        }
    }
}
