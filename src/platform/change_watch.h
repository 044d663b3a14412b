// A wake-up when an entry of the door directory changes, for the waits that
// follow the door files: inotify where the file system has it. It only makes a
// wait end sooner; the callers still look at their files once a second, which
// is all a network file system allows (it reports no other machine's change).
#pragma once
#include <string>

// Watches the current directory and turns the watch on (a later call for the
// same directory only turns it on again). False when there is no watch to be had: the once-a-second look stays.
bool StartChangeWatch();
// Watches the writes of this file too (the directory's watch sees only names
// made, removed and renamed, so a program writing another file of it all day
// wakes nobody). Called at every look: a file replaced gets the watch anew.
void WatchChangesOf(const std::string& path);
// The waits take wake-ups only while it is on.
void SetChangeWatchActive(bool active);
// The descriptor a wait polls, or -1 while none is active. A change wakes a
// wait at most ten times a second (-1 for a tenth of a second after each), so
// a program that writes another file of the directory all the time costs little.
int ChangeWatchDescriptor();
// Seconds until the descriptor is offered again; 0 when it is, or none is active.
double ChangeWatchPause();
// Takes the pending events in, once they have woken a wait.
void DrainChangeWatch();
void StopChangeWatch();
