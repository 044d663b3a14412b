// Where a test may make a file step fail: the program's file calls ask here
// first; only tests make a FileFaultsInjected and inject faults into it.
#pragma once

enum class FileStep {
    Open,      // a journal or a viewed file
    Write, Truncate, Sync, Remove,  // the rewrite of a door file, the delete of an empty one
    DoorOpen, DoorStat, DoorLock, DoorRead,  // a door file's transaction (ESTALE: a stale handle)
    Count
};
// Consumes the fault set for this step: its errno, or 0 when none.
int TakeFileFault(FileStep step);

// The file faults of one test, installed while it lives and removed at its
// end, however the test ends. The program's file calls reach the innermost
// one alive through the one pointer file_faults.cpp keeps: they take no
// argument to be handed it.
class FileFaultsInjected {
public:
    FileFaultsInjected();
    FileFaultsInjected(const FileFaultsInjected&) = delete;
    FileFaultsInjected& operator=(const FileFaultsInjected&) = delete;
    ~FileFaultsInjected();

    struct Fault {
        int Error = 0;
        int Times = 0;
    };
    Fault Faults[static_cast<int>(FileStep::Count)];

private:
    FileFaultsInjected* Before;
};

// The next file operation of this kind (the next `times` of them) fails with
// this errno, in the innermost FileFaultsInjected alive.
void InjectFileFault(FileStep step, int error_number, int times = 1);
// Takes back every fault of the innermost FileFaultsInjected alive, if any.
void ClearFileFaults();
