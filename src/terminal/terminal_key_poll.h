// How often the terminal looks for a key while the program runs on without
// waiting and asks after every step (the viewer after every line).
#pragma once

// A look at the terminal comes at most this often.
inline constexpr double InputPollInterval = 0.004;
// The calls between two readings of the clock: as many as come in about one
// poll interval, from 1 up to InputPollCallsAtMost, this many after each wait.
inline constexpr int InputPollCallsAtFirst = 64;
inline constexpr int InputPollCallsAtMost = 4096;

// The calls to let pass before the next reading of the clock, after `calls`
// calls took `seconds`: fewer when they came slowly, so that a key waits about
// a poll interval at most; up to twice as many when they came quickly.
int NextInputPollCalls(int calls, double seconds);
