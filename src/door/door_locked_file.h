// A door file opened and locked for one transaction: the path's links followed
// under the owner rule, the lock waited for, the path checked to name the
// locked file still, and the file opened afresh for reading.
#pragma once
#include <sys/stat.h>

#include <string>

#include "door/door_file.h"
#include "door/door_path.h"
#include "door/door_result.h"

struct LockedDoorFile {
    int Descriptor = -1;  // the locked one, kept open to the end: closing any drops the lock
    int Fresh = -1;       // opened after the lock: what is read
    DoorPath Path;
    struct stat Held {};  // as it is under the lock
    bool Created = false; // made by this transaction for its lock
};

enum class DoorLocking {
    Held,
    Again,    // the path names another file now: start again
    Missing,  // (to read) no file
    Failed,
};

// With `write`, the exclusive lock on a descriptor open for writing, creating
// a missing file; else the shared lock.
DoorLocking LockDoorFile(const std::string& named, bool write, const LockWaitNotice& notice, LockedDoorFile& file,
                         DoorResult& failure);
void CloseDoorFile(LockedDoorFile& file);

// The longest wait for a lock, as set (tests shorten it).
double DoorLockWaitSeconds();
