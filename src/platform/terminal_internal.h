// What the files of the terminal backend share; nothing outside them uses it.
#pragma once
#include "platform/system_clock.h"
#include <string>
#include <vector>

// Signals (terminal_signals.cpp). The handlers only note the signal and write
// to a pipe that the waits poll; the program acts on it at its next key read,
// wait or busy call.
void InstallTerminalSignals();
void RestoreTerminalSignals();
int PendingEndSignal();         // SIGINT, SIGTERM, SIGHUP or SIGQUIT once one came, else 0
void NoteEndSignal(int signal); // the terminal hung up: act as on SIGHUP
bool TakeResize();              // true once after each SIGWINCH
int WakeDescriptor();           // readable after any signal or wake-up
void DrainWakes();
void WakeMainThread();          // async-signal-safe and thread-safe

// Painting (terminal_paint.cpp).
void StartPainting();           // after newterm: colours and glyphs
void NoteTerminalResized();     // re-reads the size; the next paint is full
void RepaintTerminalFully();    // ncurses took a new size itself (KEY_RESIZE)
void PaintTerminal();           // only when the model or the size changed
void RequestBell();             // thread-safe: rung at the next paint
void RingBellNow();             // main thread only
void PrintFinalScreen();        // after endwin, on the normal screen

// Input (terminal_input.cpp): decoded DOS keys, buffered.
void ReadTerminalInput();       // takes in whatever the terminal has sent; drops it while too small
bool HaveBufferedKey();
std::string TakeBufferedKey();
void DropBufferedKeys();

// Size (terminal.cpp).
bool TerminalTooSmall();             // below the least size: the notice shows, keys are dropped
std::vector<int> ShownModelRowsNow(); // the model row on each terminal row

// Clocks (terminal.cpp).
