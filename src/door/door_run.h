// The door core's settings of a run in one record, owned by door_run.cpp: set
// at start by the command line (tests set them through door_file_testing.h),
// read by every transaction.
#pragma once
#include <chrono>

#include "door/door_rewrite_hooks.h"

// The longest wait for a lock: 5 seconds (of the platform's clock).
inline constexpr std::chrono::milliseconds DoorLockWait{5000};

struct DoorRunSettings {
    // Changes go on where other machines' changes could be lost (locks that
    // reach no other machine, a client's caches): --only-this-machine.
    bool OnlyThisMachine = false;
    std::chrono::milliseconds LockWait = DoorLockWait;
    DoorRewriteHook RewriteHook = nullptr;  // tests only
};

const DoorRunSettings& DoorRun();

// The sysop has said that only this machine writes the door's files.
void SetOnlyThisMachine(bool only);
