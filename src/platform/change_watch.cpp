#include "platform/change_watch.h"

#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/platform_owner.h"
#include "platform/system_clock.h"

namespace {

constexpr double WakeInterval = 0.1;

// Every way the door, a console or a script changes a door file: entries of
// the directory made, removed or renamed; the file written or given new
// rights. Reads and opens are left out, so our own looks never wake us.
constexpr uint32_t DirectoryEvents = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF;
constexpr uint32_t FileEvents = IN_MODIFY | IN_CLOSE_WRITE | IN_ATTRIB;

}  // namespace

bool StartChangeWatch(ChangeWatch& watch) {
    struct stat here {};
    if (stat(".", &here) != 0) return false;
    if (watch.Descriptor.IsOpen() && (here.st_dev != watch.Device || here.st_ino != watch.Inode)) StopChangeWatch(watch);
    if (!watch.Descriptor.IsOpen()) {
        watch.Descriptor.Reset(inotify_init1(IN_NONBLOCK | IN_CLOEXEC));
        if (!watch.Descriptor.IsOpen()) return false;
        if (inotify_add_watch(watch.Descriptor.Get(), ".", DirectoryEvents | IN_ONLYDIR) < 0) {
            StopChangeWatch(watch);
            return false;
        }
        watch.Device = here.st_dev;
        watch.Inode = here.st_ino;
    }
    DrainChangeWatch(watch);
    watch.Active = true;
    return true;
}

void WatchChangesOf(ChangeWatch& watch, const std::string& path) {
    if (!watch.Descriptor.IsOpen()) return;
    // The same file gives the same watch back; a missing one is told by the directory's.
    int file = inotify_add_watch(watch.Descriptor.Get(), path.c_str(), FileEvents);
    if (file < 0) return;
    if (watch.File >= 0 && watch.File != file) inotify_rm_watch(watch.Descriptor.Get(), watch.File);
    watch.File = file;
}

void SetChangeWatchActive(ChangeWatch& watch, bool active) {
    if (active && watch.Descriptor.IsOpen()) DrainChangeWatch(watch);  // what came while nobody looked is old news
    watch.Active = active && watch.Descriptor.IsOpen();
}

int ChangeWatchDescriptor(const ChangeWatch& watch) {
    return watch.Active && ChangeWatchPause(watch) == 0 ? watch.Descriptor.Get() : -1;
}

double ChangeWatchPause(const ChangeWatch& watch) {
    if (!watch.Active || watch.Drained < 0) return 0;
    double left = watch.Drained + WakeInterval - MonotonicSeconds();
    return left > 0 ? left : 0;
}

void DrainChangeWatch(ChangeWatch& watch) {
    if (!watch.Descriptor.IsOpen()) return;
    // The events only wake the wait; the caller's look finds what changed.
    watch.Drained = MonotonicSeconds();
    char buffer[4096];
    for (;;) {
        ssize_t n = read(watch.Descriptor.Get(), buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
    }
}

void StopChangeWatch(ChangeWatch& watch) {
    watch = ChangeWatch{};  // the descriptor closed with the old state
}

ChangeWatchOffered::ChangeWatchOffered(ChangeWatch& watch) : Offered(watch) {
    StartChangeWatch(watch);
    CurrentPlatform().Watch = &watch;
}

ChangeWatchOffered::~ChangeWatchOffered() {
    CurrentPlatform().Watch = nullptr;
    SetChangeWatchActive(Offered, false);
}
