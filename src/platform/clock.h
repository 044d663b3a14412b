// The DOS clock: date and time-of-day texts, seconds since midnight, and the
// one blocking call every waiting loop hands its spare time to.
#pragma once
#include <limits>
#include <string>

std::string DateText();        // MM-DD-YYYY
std::string TimeText();        // hh:mm:ss
int CurrentYear();
// The DOS timer's ticks, which seconds since midnight and tone lengths count in.
inline constexpr double TicksPerSecond = 18.2065;
// Local seconds since midnight, in clock ticks of 1/18.2 second like the DOS timer.
double SecondsSinceMidnight();
// Monotonic seconds: pauses measure with this, so one across midnight ends on time.
double ElapsedSeconds();
// The same to within the system's clock tick (a few milliseconds), never ahead of
// it: for loops that look at the clock between lines, millions of times a run.
double RoughElapsedSeconds();

inline constexpr double NoDeadline = std::numeric_limits<double>::infinity();
// Blocks until a key is pending, the clock's second changes, or ElapsedSeconds()
// passes `deadline`. Polling loops call it instead of spinning.
void AwaitEvent(double deadline = NoDeadline);
