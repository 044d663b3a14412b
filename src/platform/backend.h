// The machine behind the platform calls: the real terminal or the simulation.
// A plain table of functions, filled by whichever of the two is attached.
#pragma once
#include <string>

struct ClockReading {
    int Year = 2000;
    int Month = 1;
    int Day = 1;
    double SecondsSinceMidnight = 0;  // local time of day, with its fraction
};

struct PlatformBackend {
    // The next key as a DOS key code ("" when none is pending); never waits.
    std::string (*ReadKey)() = nullptr;
    bool (*KeyPending)() = nullptr;
    // Counts up to `wanted` of the next KeyPending calls as made and returns how
    // many: only calls that would have found no key and looked at nothing. Null: none.
    int (*SkipKeyPending)(int wanted) = nullptr;
    // Blocks until a key is pending, the time of day reaches its next whole second,
    // or ElapsedSeconds() reaches `deadline`, whichever comes first.
    void (*AwaitEvent)(double deadline) = nullptr;
    // Monotonic seconds for pauses.
    double (*ElapsedSeconds)() = nullptr;
    // ElapsedSeconds() as of the system's last clock tick: a few milliseconds
    // behind at most, never ahead, and several times cheaper to read. Null: the
    // same as ElapsedSeconds.
    double (*RoughElapsedSeconds)() = nullptr;
    ClockReading (*ReadClock)() = nullptr;
    // The program is busy: a chance to bring the terminal up to date now and then,
    // and to act on a signal that came (so it may end the program).
    void (*Busy)() = nullptr;
    // Whether a signal that ends the program has come, to be acted on at the
    // next key read, wait or paint; a lock wait gives up for it. May be called
    // from another thread. Null: none ever comes this way.
    bool (*EndPending)() = nullptr;
    // The same chance from inside a step that must not be cut short (a file being
    // read): paints once a frame has passed, never ends the program.
    void (*Refresh)() = nullptr;
    // A lock is waited for in simulated time: a moment of real time passes and
    // the clock moves on `seconds`. Null: the wait blocks for real.
    void (*PassLockWait)(double seconds) = nullptr;
    // How many rows of the screen model the terminal shows now (fewer than the
    // model's when it was made shorter). Null: all of them.
    int (*RowsThatFit)() = nullptr;
    // One tone (frequency in Hz, length in seconds); in background mode it is
    // queued and the call returns at once.
    void (*SoundTone)(double frequency, double seconds, bool background) = nullptr;
    // The record of the backend that filled the table (the terminal's state,
    // the simulation's script), for its functions; a tapped copy keeps it.
    void* State = nullptr;
};

// Puts `backend` in place of the current platform's (a test taps it so);
// platform/platform_owner.cpp holds both.
void AttachBackend(const PlatformBackend& backend);
// The current platform's backend; with no owner alive, one that has nothing.
const PlatformBackend& Backend();

inline void BackendBusy() {
    if (auto busy = Backend().Busy) busy();
}

inline void BackendRefresh() {
    if (auto refresh = Backend().Refresh) refresh();
}
