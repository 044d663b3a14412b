// A wake-up when an entry of the door directory changes, for the waits that
// follow the door files: inotify where the file system has it. It only makes a
// wait end sooner; the callers still look at their files once a second, which
// is all a network file system allows (it reports no other machine's change).
// The watch is its user's (the console's, a watcher command's), passed to the
// calls below; the descriptor closes with it.
#pragma once
#include <sys/types.h>

#include <string>

#include "platform/owned_descriptor.h"

struct ChangeWatch {
    OwnedDescriptor Descriptor;
    bool Active = false;  // the waits take wake-ups
    dev_t Device = 0;     // the directory watched
    ino_t Inode = 0;
    double Drained = -1;  // monotonic seconds of the last wake taken in
    int File = -1;        // the watch of the file looked at
};

// Watches the current directory and turns the watch on (a later call for the
// same directory only turns it on again). False when there is no watch to be had: the once-a-second look stays.
bool StartChangeWatch(ChangeWatch& watch);
// Watches the writes of this file too (the directory's watch sees only names
// made, removed and renamed, so a program writing another file of it all day
// wakes nobody). Called at every look: a file replaced gets the watch anew.
void WatchChangesOf(ChangeWatch& watch, const std::string& path);
// The waits take wake-ups only while it is on.
void SetChangeWatchActive(ChangeWatch& watch, bool active);
// The descriptor a wait polls, or -1 while none is active. A change wakes a
// wait at most ten times a second (-1 for a tenth of a second after each), so
// a program that writes another file of the directory all the time costs little.
int ChangeWatchDescriptor(const ChangeWatch& watch);
// Seconds until the descriptor is offered again; 0 when it is, or none is active.
double ChangeWatchPause(const ChangeWatch& watch);
// Takes the pending events in, once they have woken a wait.
void DrainChangeWatch(ChangeWatch& watch);
void StopChangeWatch(ChangeWatch& watch);

// Offers `watch`, turned on, to the current platform's key waits while it
// lives; at its end the waits have none again and the watch is off, however
// the wait that offered it is left.
class ChangeWatchOffered {
public:
    explicit ChangeWatchOffered(ChangeWatch& watch);
    ChangeWatchOffered(const ChangeWatchOffered&) = delete;
    ChangeWatchOffered& operator=(const ChangeWatchOffered&) = delete;
    ~ChangeWatchOffered();

private:
    ChangeWatch& Offered;
};
