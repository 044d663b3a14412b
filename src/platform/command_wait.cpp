#include "platform/command_wait.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <csignal>
#include <ctime>

#include "platform/change_watch.h"
#include "platform/system_clock.h"

namespace {

// What the handler writes: the flag, and the pipe that wakes the wait.
struct CommandEnd {
    volatile sig_atomic_t Ended = 0;
    int Pipe[2] = {-1, -1};
};
CommandEnd End;

void OnEnd(int) {
    int saved = errno;
    End.Ended = 1;
    if (End.Pipe[1] >= 0) {
        char byte = 1;
        [[maybe_unused]] ssize_t written = write(End.Pipe[1], &byte, 1);  // a full pipe wakes the wait already
    }
    errno = saved;
}

}  // namespace

void CatchCommandEndSignals() {
    if (End.Pipe[0] < 0 && pipe2(End.Pipe, O_NONBLOCK | O_CLOEXEC) != 0) End.Pipe[0] = End.Pipe[1] = -1;
    struct sigaction action = {};
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;  // a file read goes on; the poll below is woken all the same
    action.sa_handler = OnEnd;
    for (int signal : {SIGINT, SIGTERM}) {
        struct sigaction previous = {};
        sigaction(signal, nullptr, &previous);
        if (previous.sa_handler != SIG_IGN) sigaction(signal, &action, nullptr);
    }
}

CommandWake AwaitCommandEvent(double seconds, int output) {
    const double until = MonotonicSeconds() + std::max(seconds, 0.0);
    for (;;) {
        if (End.Ended) return CommandWake::Ended;
        double left = until - MonotonicSeconds();
        if (left <= 0) return CommandWake::Due;
        double wait = left;
        if (double pause = ChangeWatchPause(); pause > 0) wait = std::min(wait, pause);
        int timeout = static_cast<int>(std::min(std::ceil(wait * 1000), static_cast<double>(INT_MAX)));
        // No events asked of the output: poll still reports an error (a pipe
        // without a reader) or a hang-up, and nothing else of it.
        pollfd waits[3] = {{End.Pipe[0], POLLIN, 0}, {ChangeWatchDescriptor(), POLLIN, 0}, {output, 0, 0}};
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
            DrainChangeWatch();
            return CommandWake::Changed;
        }
    }
}
