// Test hooks of the door-file core; only tests include this.
#pragma once
#include <chrono>

#include "door/door_rewrite_hooks.h"

// The longest wait for a lock; tests shorten it.
void SetDoorLockWait(std::chrono::milliseconds limit);
// Called at each step of a rewrite; null: none.
void SetDoorRewriteHook(DoorRewriteHook hook);
// The steps of a transaction fail through platform/file_faults_testing.h
// (FileStep::DoorOpen, DoorStat, DoorLock, DoorRead).
