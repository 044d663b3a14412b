#include "platform/change_watch.h"

#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace {

struct ChangeWatchState {
    int Descriptor = -1;
    bool Active = false;
    dev_t Device = 0;  // the directory watched
    ino_t Inode = 0;
};

ChangeWatchState Watch;

// Entries made, removed, renamed, written or given new rights: every way the
// door, a console or a script changes a door file. Reads and opens are left
// out, so our own looks never wake us.
constexpr uint32_t WatchedEvents = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_MODIFY |
                                   IN_CLOSE_WRITE | IN_ATTRIB | IN_DELETE_SELF | IN_MOVE_SELF;

}  // namespace

bool StartChangeWatch() {
    struct stat here {};
    if (stat(".", &here) != 0) return false;
    if (Watch.Descriptor >= 0 && (here.st_dev != Watch.Device || here.st_ino != Watch.Inode)) StopChangeWatch();
    if (Watch.Descriptor < 0) {
        Watch.Descriptor = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (Watch.Descriptor < 0) return false;
        if (inotify_add_watch(Watch.Descriptor, ".", WatchedEvents | IN_ONLYDIR) < 0) {
            StopChangeWatch();
            return false;
        }
        Watch.Device = here.st_dev;
        Watch.Inode = here.st_ino;
    }
    DrainChangeWatch();
    Watch.Active = true;
    return true;
}

void SetChangeWatchActive(bool active) {
    if (active && Watch.Descriptor >= 0) DrainChangeWatch();  // what came while nobody looked is old news
    Watch.Active = active && Watch.Descriptor >= 0;
}

int ChangeWatchDescriptor() { return Watch.Active ? Watch.Descriptor : -1; }

void DrainChangeWatch() {
    if (Watch.Descriptor < 0) return;
    // The events only wake the wait; the caller's look finds what changed.
    char buffer[4096];
    for (;;) {
        ssize_t n = read(Watch.Descriptor, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
    }
}

void StopChangeWatch() {
    if (Watch.Descriptor >= 0) close(Watch.Descriptor);
    Watch = ChangeWatchState{};
}
