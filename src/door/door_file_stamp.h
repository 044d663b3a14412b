// A cheap look at a door file between transactions: what the path names now
// (device, inode, size, modification time), taken without opening it, so a
// screen or a watcher can tell that another program changed it before it reads
// the file again under its lock.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

struct DoorFileStamp {
    bool Taken = false;   // false: never looked at (differs from every stamp taken)
    bool Exists = false;
    int Error = 0;        // errno of a look that failed other than by a missing file
    std::uint64_t Device = 0;
    std::uint64_t Inode = 0;
    std::int64_t Size = 0;
    std::int64_t ModifiedNs = 0;
    std::string Path;     // the name found (not compared)
};

bool operator==(const DoorFileStamp& a, const DoorFileStamp& b);

// The file the name finds now (its letters matched ignoring case); a missing
// file is a stamp of its own.
DoorFileStamp StampDoorFile(std::string_view name);

// True while another program holds the file's exclusive lock (a change in the
// middle): a look then waits for the next one rather than for the lock. False
// when no lock is held, or when it cannot tell (no file, no right to open it).
bool DoorFileBeingChanged(std::string_view name);
