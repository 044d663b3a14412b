// Locked transactions on a door file shared with the door's other nodes, other
// consoles and scripts: a POSIX record lock (fcntl) over the whole file itself,
// shared to read, exclusive to change, the lock every program of the board takes.
//
// A change re-reads the file under the lock and is applied to what is there; the
// new content goes to a temporary file beside the real one (the target of a
// symbolic link, in the target's directory), is flushed, renamed over it, the
// directory flushed, and only then is the lock released. A file with other hard
// links, whose owner the program cannot give the temporary file, or in a
// directory the user may not write, is instead
// rewritten in place under the lock (a crash in the middle of that write can
// leave it partly written). Mode, owner and group are kept; a file the user may
// not write is refused before anything is written. Failures come back as values.
#pragma once
#include <chrono>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "door/door_result.h"

// Called once when the wait for a lock has lasted LockWaitNoticeDelay.
using LockWaitNotice = std::function<void(const std::string& file)>;
inline constexpr std::chrono::milliseconds LockWaitNoticeDelay{250};

// The longest wait for a lock: 5 seconds; tests shorten it.
inline constexpr std::chrono::milliseconds DoorLockWait{5000};
void SetDoorLockWait(std::chrono::milliseconds limit);

// Takes the shared lock and reads the lines (each cut to `keep` bytes, at most
// `max_lines` of them). A missing file gives no lines and succeeds.
DoorResult ReadDoorFile(std::string_view name, std::vector<std::string>& lines, size_t keep, size_t max_lines,
                        const LockWaitNotice& notice);

// Takes the exclusive lock; `change` gets the file's lines as they are now (cut
// like ReadDoorFile's) and returns false to write nothing. A missing file is
// created with the program's name for `name` and mode 0666 less the umask.
DoorResult UpdateDoorFile(std::string_view name, const std::function<bool(std::vector<std::string>& lines)>& change,
                          size_t keep, size_t max_lines, const LockWaitNotice& notice);

// Sees each line as it is read (cut to `keep` bytes) and may change it; false
// drops it. `max_lines` then counts the lines kept, so a reader that keeps only
// some lines (the automessage listing's 17 usable ones) reads no further and
// holds no more than those, however many lines the file has.
using DoorLineFilter = std::function<bool(std::string& line)>;
DoorResult ReadDoorFile(std::string_view name, std::vector<std::string>& lines, size_t keep, size_t max_lines,
                        const DoorLineFilter& filter, const LockWaitNotice& notice);
DoorResult UpdateDoorFile(std::string_view name, const std::function<bool(std::vector<std::string>& lines)>& change,
                          size_t keep, size_t max_lines, const DoorLineFilter& filter, const LockWaitNotice& notice);

// The name of a temporary file of a save by this process beside `target`:
// ".NAME.bvconfig.HOST.PID.XXXXXX" (the X for mkstemp).
std::string DoorTemporaryPattern(const std::string& target);
// Removes the temporaries of saves of `target` whose writer is provably gone:
// written on this host by a process that no longer exists. Nothing else.
void RemoveStaleDoorTemporaries(const std::string& target);
