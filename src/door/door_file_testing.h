// Test hooks of the door-file core; only tests include this.
#pragma once
#include <chrono>

#include "door/door_rewrite_hooks.h"

// The longest wait for a lock; tests shorten it.
void SetDoorLockWait(std::chrono::milliseconds limit);

// The next `times` opens, fstats, locks or reads of a door file's transaction
// fail with `error` (ESTALE: as a network client's stale handle).
enum class DoorStep { Open, Stat, Lock, Read, Count };
void InjectDoorStepFault(DoorStep step, int error, int times);
// For the core's own reads: the injected error of the step, or 0.
int TakeDoorStepFault(DoorStep step);
