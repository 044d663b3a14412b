// Locked transactions on a door file shared with the door's other nodes, other
// consoles and scripts, made the way the door makes them: a POSIX record lock
// (fcntl) over the whole file itself, shared to read, exclusive to change, and
// every change written into the file where it is, never renamed over it (a node
// waiting for the old file's lock would write into an unlinked file).
//
// Under the lock the path is checked to name the locked file still (a renaming
// writer may have replaced it: then the transaction starts again), and the file
// is read through a fresh open of the path (a network client may keep old pages
// for the descriptor opened before the lock). A change is applied to what is
// there and rewritten in place with a journal (door_rewrite). A journal a dead
// writer left is settled first. Symbolic links are followed only under the
// owner rule of door_path. Failures come back as values; nothing here draws,
// waits on the console or ends the program.
#pragma once
#include <chrono>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "door/door_journal_file.h"
#include "door/door_run.h"
#include "door/door_result.h"

// Sees each line as it is read (cut to its line length) and may change it;
// false drops it.
using DoorLineFilter = std::function<bool(std::string& line)>;

// Which lines of the file a transaction sees.
struct DoorLines {
    size_t LineLength = 0; // bytes read of each line, the rest cut
    size_t MaxLines = 0;   // lines read (after the filter)
    bool Last = false;     // the last MaxLines lines the filter passes, not the first
    DoorLineFilter Filter;
};

// Takes the shared lock and reads the lines. A missing file gives no lines and succeeds.
DoorResult ReadDoorLines(std::string_view name, const DoorLines& rule, std::vector<std::string>& lines,
                         const DoorRun& run);
// Takes the exclusive lock; `change` gets the lines as they are now and returns
// false to write nothing. A missing file is created with the program's name for
// `name` and mode 0666 less the umask.
DoorResult UpdateDoorLines(std::string_view name, const DoorLines& rule,
                           const std::function<bool(std::vector<std::string>& lines)>& change,
                           const DoorRun& run);

// The same, for the first `max_lines` lines each cut to `line_length` bytes.
DoorResult ReadDoorFile(std::string_view name, std::vector<std::string>& lines, size_t line_length, size_t max_lines,
                        const DoorRun& run);
DoorResult UpdateDoorFile(std::string_view name, const std::function<bool(std::vector<std::string>& lines)>& change,
                          size_t line_length, size_t max_lines, const DoorRun& run);
DoorResult ReadDoorFile(std::string_view name, std::vector<std::string>& lines, size_t line_length, size_t max_lines,
                        const DoorLineFilter& filter, const DoorRun& run);
DoorResult UpdateDoorFile(std::string_view name, const std::function<bool(std::vector<std::string>& lines)>& change,
                          size_t line_length, size_t max_lines, const DoorLineFilter& filter, const DoorRun& run);

// The DOS existence test of the door's own files: `has_content` is true when the
// file holds something; an empty file is deleted, under its exclusive lock and
// only while it is still that empty file; a missing one stays missing. An empty
// file reached through a symbolic link or with other hard links, one another
// program holds locked, or one the program could not create again as it is
// (another owner or group than the effective ones, a mode other than 0666 less
// the umask), is only taken as holding nothing. Returns the error of a name
// that is not a readable regular file (never opening a FIFO or device in a way
// that blocks), else 0; `action` then names the step ("open", "delete").
int TestDoorFile(std::string_view name, bool& has_content, const char** action = nullptr);

// The journals kept aside beside the door file: changes interrupted by a dead
// writer that could not be finished, as the file changed since. Nothing reads
// them again; they wait for the sysop.
std::vector<KeptDoorJournal> KeptDoorJournals(std::string_view name);
