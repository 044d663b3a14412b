// Test hooks of the door-file core; only tests include this.
#pragma once
#include <chrono>

#include "door/door_rewrite_hooks.h"

// The longest wait for a lock; tests shorten it.
void SetDoorLockWait(std::chrono::milliseconds limit);
