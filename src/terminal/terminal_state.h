// The terminal backend's state in one record, shared by the backend's files
// (terminal*.cpp) through Terminal(); nothing outside them uses it.
#pragma once
#include <signal.h>

#include <atomic>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "platform/owned_descriptor.h"
#include "platform/text_screen.h"
#include "terminal/terminal_colours.h"
#include "terminal/terminal_key_poll.h"
#include "terminal/terminal_size.h"

struct screen;  // ncurses' SCREEN

// The readings of the monotonic clock that pace painting and looks at the terminal.
struct TerminalTimes {
    double Start = 0;
    double NextBusyPaint = 0;
    double NextInputPoll = 0;
    int CallsSinceClock = 0;
    int PollCalls = InputPollCallsAtFirst;  // calls between two readings of the clock
    double CallsClock = -1;                 // the last of those readings; -1: none since a wait
};

// How the model's cells look on this terminal, and what of the model it shows.
struct Painter {
    wchar_t Glyph[256] = {};
    std::string GlyphBytes[256];  // the same in the locale's encoding, for the final screen
    int Colours = 0;
    int Pairs = 0;
    TerminalLook Looks[32][8];
    std::vector<ScreenCell> Painted;  // what the terminal shows of the model
    std::uint64_t PaintedRevision = 0;
    bool FullPaint = true;
    bool ShowingNotice = false;
    int NoticeRows = 0;
    int NoticeColumns = 0;
    int CursorShown = -1;
};

// One write() per painted frame: ncurses hands a frame to the terminal in many
// small writes (one at every cursor move), each a packet of its own over SSH.
// While a frame is painted its output goes to a file in memory, and from there
// to the terminal at once. Without the memory file frames go out as they come.
struct FrameCapture {
    OwnedDescriptor Memory;          // where the frame is gathered
    OwnedDescriptor TerminalOutput;  // the terminal, while standard output is the memory file
    std::vector<char> Bytes;
};

inline constexpr int EndSignalCount = 4;  // SIGINT, SIGTERM, SIGHUP, SIGQUIT

// What the signal handlers write, in the types a handler may write, and the
// handlers they replaced.
struct TerminalSignals {
    // Both read by the lock wait's watcher thread too (it looks for the end, and
    // repaints after a resize): an atomic that needs no lock is safe in a signal
    // handler and between threads.
    std::atomic<int> EndSignal{0};
    std::atomic<bool> Resized{false};
    OwnedDescriptor WakeRead, WakeWrite;  // the wake pipe's ends
    struct sigaction Previous[EndSignalCount] = {};
    bool Installed[EndSignalCount] = {};
    struct sigaction PreviousResize = {};
};
static_assert(std::atomic<int>::is_always_lock_free && std::atomic<bool>::is_always_lock_free);

struct TerminalState {
    screen* Curses = nullptr;  // while RunOnTerminal runs
    PinnedRows Pinned;             // the frame's rows a shorter terminal still shows
    TerminalTimes Times;
    std::deque<std::string> Keys;  // decoded DOS keys not yet read
    std::string EscapeIntroducers;  // the bytes after ESC that begin a key sequence
    Painter Paint;
    FrameCapture Frame;
    std::atomic<bool> BellWanted{false};  // set by the tone thread, rung at the next paint
    std::string* FinalScreenText = nullptr;  // where tputs puts the final screen
    TerminalSignals Signals;
};

TerminalState& Terminal();
