// A door file opened and locked for one transaction: the path walked under the
// owner rule, its directory opened once, the lock waited for, the name checked
// to name the locked file still, and the file opened afresh for reading, all
// relative to that directory. It closes itself (and so lets go of the lock)
// when it ends, on every way out.
#pragma once
#include <sys/stat.h>

#include <string>

#include "door/door_run.h"
#include "door/door_path.h"
#include "door/door_result.h"
#include "platform/owned_descriptor.h"

struct LockedDoorFile {
    DoorPath Path;              // Path.Directory holds the file; every name is looked up there
    OwnedDescriptor Descriptor;  // the locked one, kept open to the end: closing any drops the lock
    OwnedDescriptor Fresh;       // opened after the lock: what is read
    struct stat Held {};        // as it is under the lock
    bool Created = false;       // made by this transaction for its lock
};

enum class DoorLocking {
    Held,
    Retry,    // the path names another file now: start again
    Stale,    // another machine replaced the file (a stale handle): start again after a pause
    Missing,  // (to read) no file
    Failed,
};

// With `write`, the exclusive lock on a descriptor open for writing, creating
// a missing file; else the shared lock.
DoorLocking LockDoorFile(const std::string& named, bool write, const DoorRun& run, LockedDoorFile& file,
                         DoorResult& failure);
// Lets go of the file before its owner ends (the lock goes with the descriptors).
void CloseDoorFile(LockedDoorFile& file);

// Why a door file may not be followed, as a failure naming it: a link of
// another user, or hard links someone who may not write the file could have
// made. Ok when neither.
DoorResult DoorFileTrust(const DoorPath& path, const struct stat& file);

// An error of an open, lock, stat or read of a door file that means another
// machine replaced the file (a network file system's stale handle): the
// transaction starts again, as for a rename the recheck sees.
bool DoorFileReplaced(int error);
// Before the next attempt after a stale handle: a moment longer each time, so a
// network client's cache of the old file has expired before the attempts run out.
void PauseAfterReplaced(int replaced_in_a_row);

