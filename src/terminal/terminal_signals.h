// The terminal's signals; for the terminal backend's files. The handlers only
// note the signal and write to a pipe that the waits poll; the program acts on
// it at its next key read, wait or busy call.
#pragma once

void InstallTerminalSignals();
void RestoreTerminalSignals();
int PendingEndSignal();         // SIGINT, SIGTERM, SIGHUP or SIGQUIT once one came, else 0
void NoteEndSignal(int signal); // the terminal hung up: act as on SIGHUP
bool TakeResize();              // true once after each SIGWINCH
int WakeDescriptor();           // readable after any signal or wake-up
void DrainWakes();
void WakeMainThread();          // async-signal-safe and thread-safe
