#include "platform/file_lock.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/backend.h"

namespace {

using Clock = std::chrono::steady_clock;
using Seconds = std::chrono::duration<double>;

// Painting while the lock is waited for: a resized terminal or the notice.
constexpr auto RepaintInterval = std::chrono::milliseconds(100);
// A cut that came before the lock call blocked is sent once more after this.
constexpr auto InterruptResendInterval = std::chrono::milliseconds(50);
// The simulation's wait: each failed try moves the clock on this far.
constexpr double SimulatedTryInterval = 0.02;

bool Contended(int error) { return error == EAGAIN || error == EACCES; }

// The signal that cuts a blocked lock call at its limit: handled, and without
// SA_RESTART, so the call returns EINTR.
int InterruptSignal() { return SIGRTMIN; }

void OnInterrupt(int) {}

void InstallInterrupt() {
    static const bool installed = [] {
        struct sigaction action = {};
        action.sa_handler = OnInterrupt;
        sigemptyset(&action.sa_mask);
        sigaction(InterruptSignal(), &action, nullptr);
        return true;
    }();
    (void)installed;
    sigset_t interrupt;
    sigemptyset(&interrupt);
    sigaddset(&interrupt, InterruptSignal());
    pthread_sigmask(SIG_UNBLOCK, &interrupt, nullptr);
}

struct Watch {
    std::mutex Mutex;
    std::condition_variable Changed;
    bool Done = false;
    bool Interrupting = false;
    bool Ending = false;  // cut for a signal that ends the program
};

bool EndPending() {
    auto pending = Backend().EndPending;
    return pending && pending();
}

// The watcher: the notice, the repaints, and the one cut at the limit. It
// takes no signal itself, so every signal of the process finds the caller.
void WatchWait(Watch& watch, pthread_t caller, Clock::time_point start, const FileLockWait& wait) {
    sigset_t all;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, nullptr);
    const auto notice_at = start + std::chrono::duration_cast<Clock::duration>(Seconds(wait.NoticeAfterSeconds));
    const auto deadline = start + std::chrono::duration_cast<Clock::duration>(Seconds(wait.LimitSeconds));
    bool noticed = false;
    std::unique_lock guard(watch.Mutex);
    while (!watch.Done) {
        const auto now = Clock::now();
        if (now >= deadline || watch.Ending || EndPending()) {
            // The sysop ended the program: the wait gives way at once.
            if (now < deadline) watch.Ending = true;
            watch.Interrupting = true;
            pthread_kill(caller, InterruptSignal());
            watch.Changed.wait_for(guard, InterruptResendInterval);
            continue;
        }
        if (now >= notice_at) {
            guard.unlock();
            if (!noticed && wait.Notice) wait.Notice();
            noticed = true;
            BackendRefresh();
            guard.lock();
            if (watch.Done) break;
            watch.Changed.wait_until(guard, std::min(deadline, Clock::now() + RepaintInterval));
            continue;
        }
        watch.Changed.wait_until(guard, std::min({notice_at, deadline, now + RepaintInterval}));
    }
}

int BlockingWait(int fd, struct flock& lock, const FileLockWait& wait) {
    InstallInterrupt();
    Watch watch;
    std::thread watcher(WatchWait, std::ref(watch), pthread_self(), Clock::now(), std::cref(wait));
    int result = 0;
    for (;;) {
        if (fcntl(fd, F_SETLKW, &lock) == 0) break;
        if (errno != EINTR) {
            result = errno;
            break;
        }
        std::lock_guard guard(watch.Mutex);
        if (watch.Interrupting) {
            result = watch.Ending ? EINTR : -1;
            break;
        }
    }
    {
        std::lock_guard guard(watch.Mutex);
        watch.Done = true;
    }
    watch.Changed.notify_all();
    watcher.join();
    return result;
}

int SimulatedWait(int fd, struct flock& lock, const FileLockWait& wait) {
    const PlatformBackend& backend = Backend();
    const double start = backend.ElapsedSeconds();
    bool noticed = false;
    for (;;) {
        if (fcntl(fd, F_SETLK, &lock) == 0) return 0;
        if (!Contended(errno)) return errno;
        double waited = backend.ElapsedSeconds() - start;
        if (!noticed && waited >= wait.NoticeAfterSeconds) {
            noticed = true;
            if (wait.Notice) wait.Notice();
        }
        if (noticed) BackendRefresh();
        if (waited >= wait.LimitSeconds) return -1;
        if (EndPending()) return EINTR;
        backend.PassLockWait(SimulatedTryInterval);
    }
}

}  // namespace

int WaitForFileLock(int fd, short type, const FileLockWait& wait) {
    struct flock lock = {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    for (;;) {
        if (fcntl(fd, F_SETLK, &lock) == 0) return 0;
        if (errno != EINTR) break;
    }
    if (!Contended(errno)) return errno;
    if (Backend().PassLockWait) return SimulatedWait(fd, lock, wait);
    return BlockingWait(fd, lock, wait);
}

long FileLockHolder(int fd, short type) {
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    if (fcntl(fd, F_GETLK, &lock) != 0 || lock.l_type == F_UNLCK) return 0;
    return lock.l_pid > 0 ? lock.l_pid : 0;
}
