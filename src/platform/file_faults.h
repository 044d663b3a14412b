// Where a test may make a file step fail (platform/file_faults_testing.h sets
// the fault); the program's file calls ask here first.
#pragma once

enum class FileStep {
    Open,      // a journal or a viewed file
    Write, Truncate, Sync, Remove,  // the rewrite of a door file, the delete of an empty one
    DoorOpen, DoorStat, DoorLock, DoorRead,  // a door file's transaction (ESTALE: a stale handle)
    Count
};
// Consumes the fault set for this step: its errno, or 0 when none.
int TakeFileFault(FileStep step);
