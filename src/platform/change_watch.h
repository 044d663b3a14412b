// A wake-up when an entry of the door directory changes, for the waits that
// follow the door files: inotify where the file system has it. It only makes a
// wait end sooner; the callers still look at their files once a second, which
// is all a network file system allows (it reports no other machine's change).
#pragma once

// Watches the current directory and turns the watch on (a later call for the
// same directory only turns it on again). False when there is no watch to be had: the once-a-second look stays.
bool StartChangeWatch();
// The waits take wake-ups only while it is on.
void SetChangeWatchActive(bool active);
// The descriptor a wait polls, or -1 while none is active.
int ChangeWatchDescriptor();
// Takes the pending events in, once they have woken a wait.
void DrainChangeWatch();
void StopChangeWatch();
