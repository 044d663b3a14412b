/*
 * Keeps one settings record for the whole process; the setters change it in place, seen through
 * references already held.
 */
#include "door/door_run.h"

#include "door/door_file_testing.h"

namespace {

DoorRunSettings Run;

}  // namespace

const DoorRunSettings& DoorRun() { return Run; }

void SetOnlyThisMachine(bool only) { Run.OnlyThisMachine = only; }

void SetDoorLockWait(std::chrono::milliseconds limit) { Run.LockWait = limit; }

void SetDoorRewriteHook(DoorRewriteHook hook) { Run.RewriteHook = hook; }
