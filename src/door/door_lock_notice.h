// What a transaction says of a long wait for a door file's lock.
#pragma once
#include <chrono>
#include <functional>
#include <string>

// Called once when the wait for a lock has lasted LockWaitNoticeDelay. It may
// run on another thread while this one is blocked in the lock call.
using LockWaitNotice = std::function<void(const std::string& file)>;
inline constexpr std::chrono::milliseconds LockWaitNoticeDelay{250};
