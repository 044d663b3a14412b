// The machine's own clock, local time: what the terminal reads, and all a
// command of the command line needs of the platform.
#pragma once
#include "platform/backend.h"

ClockReading SystemClockReading();
// Seconds of the machine's monotonic clock, for pauses and deadlines.
double MonotonicSeconds();
// A backend that has the clock and nothing else: no keys, no terminal.
PlatformBackend SystemClockBackend();
