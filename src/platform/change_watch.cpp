#include "platform/change_watch.h"

#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/owned_descriptor.h"
#include "platform/system_clock.h"

namespace {

struct ChangeWatchState {
    OwnedDescriptor Descriptor;
    bool Active = false;
    dev_t Device = 0;  // the directory watched
    ino_t Inode = 0;
    double Drained = -1;  // monotonic seconds of the last wake taken in
    int File = -1;        // the watch of the file looked at
};

constexpr double WakeInterval = 0.1;

ChangeWatchState Watch;

// Every way the door, a console or a script changes a door file: entries of
// the directory made, removed or renamed; the file written or given new
// rights. Reads and opens are left out, so our own looks never wake us.
constexpr uint32_t DirectoryEvents = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF;
constexpr uint32_t FileEvents = IN_MODIFY | IN_CLOSE_WRITE | IN_ATTRIB;

}  // namespace

bool StartChangeWatch() {
    struct stat here {};
    if (stat(".", &here) != 0) return false;
    if (Watch.Descriptor.IsOpen() && (here.st_dev != Watch.Device || here.st_ino != Watch.Inode)) StopChangeWatch();
    if (!Watch.Descriptor.IsOpen()) {
        Watch.Descriptor.Reset(inotify_init1(IN_NONBLOCK | IN_CLOEXEC));
        if (!Watch.Descriptor.IsOpen()) return false;
        if (inotify_add_watch(Watch.Descriptor.Get(), ".", DirectoryEvents | IN_ONLYDIR) < 0) {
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

void WatchChangesOf(const std::string& path) {
    if (!Watch.Descriptor.IsOpen()) return;
    // The same file gives the same watch back; a missing one is told by the directory's.
    int watch = inotify_add_watch(Watch.Descriptor.Get(), path.c_str(), FileEvents);
    if (watch < 0) return;
    if (Watch.File >= 0 && Watch.File != watch) inotify_rm_watch(Watch.Descriptor.Get(), Watch.File);
    Watch.File = watch;
}

void SetChangeWatchActive(bool active) {
    if (active && Watch.Descriptor.IsOpen()) DrainChangeWatch();  // what came while nobody looked is old news
    Watch.Active = active && Watch.Descriptor.IsOpen();
}

int ChangeWatchDescriptor() { return Watch.Active && ChangeWatchPause() == 0 ? Watch.Descriptor.Get() : -1; }

double ChangeWatchPause() {
    if (!Watch.Active || Watch.Drained < 0) return 0;
    double left = Watch.Drained + WakeInterval - MonotonicSeconds();
    return left > 0 ? left : 0;
}

void DrainChangeWatch() {
    if (!Watch.Descriptor.IsOpen()) return;
    // The events only wake the wait; the caller's look finds what changed.
    Watch.Drained = MonotonicSeconds();
    char buffer[4096];
    for (;;) {
        ssize_t n = read(Watch.Descriptor.Get(), buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
    }
}

void StopChangeWatch() {
    Watch = ChangeWatchState{};  // the descriptor closed with the old state
}
