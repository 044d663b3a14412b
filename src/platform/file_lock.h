// Waiting for a POSIX record lock over a whole file, the lock every program of
// the board takes. The wait blocks in the kernel (F_SETLKW), so a node that
// frees the lock for a moment hands it on instead of starving us, and it is cut
// once, at its limit. In the simulation the wait polls in simulated time.
#pragma once
#include <functional>

struct FileLockWait {
    double LimitSeconds = 5;
    double NoticeAfterSeconds = 0.25;
    // Called once when the wait has lasted NoticeAfterSeconds; the terminal is
    // then brought up to date now and then until the wait ends. It may run on
    // another thread while the caller's is blocked in the lock call, never at
    // the same time as the caller.
    std::function<void()> Notice;
};

// F_RDLCK or F_WRLCK over the whole of `fd`: 0 once held, -1 when the limit
// passed, EINTR when a signal that ends the program came meanwhile (the wait
// gives way; the caller acts on the signal at its next wait), else the errno
// of the lock call. Never ends the program.
int WaitForFileLock(int fd, short type, const FileLockWait& wait);

// The process id of a program whose lock keeps F_RDLCK or F_WRLCK of `fd`
// from being taken now, where the file system tells one; 0 where it does not
// (none is held, a lock of another machine, an open file description's lock).
long FileLockHolder(int fd, short type);
