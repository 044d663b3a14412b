// How a run's door-file transactions go, in one record handed to every
// transaction: the settings the command line gave (tests give their own) and
// what the caller says of a long wait for a lock.
#pragma once
#include <chrono>
#include <functional>
#include <string>

#include "door/door_rewrite.h"

// The longest wait for a lock: 5 seconds (of the platform's clock).
inline constexpr std::chrono::milliseconds DoorLockWait{5000};

// Called once when the wait for a lock has lasted LockWaitNoticeDelay. It may
// run on another thread while this one is blocked in the lock call.
using LockWaitNotice = std::function<void(const std::string& file)>;
inline constexpr std::chrono::milliseconds LockWaitNoticeDelay{250};

struct DoorRun {
    // Changes go on where other machines' changes could be lost (locks that
    // reach no other machine, a client's caches): --only-this-machine.
    bool OnlyThisMachine = false;
    std::chrono::milliseconds LockWait = DoorLockWait;  // tests shorten it
    // Where the file systems are described (tests give a table of their own).
    std::string MountTable = "/proc/self/mountinfo";
    DoorRewriteHook RewriteHook = nullptr;  // tests only
    LockWaitNotice Notice;                  // empty: nothing is said
};

// The run's settings, saying `notice` of a long wait.
inline DoorRun WithNotice(DoorRun run, LockWaitNotice notice) {
    run.Notice = std::move(notice);
    return run;
}
