/*
 * Reads the POSIX clocks and offers them as a backend, setting just its two clock functions.
 */
#include "platform/system_clock.h"

#include <ctime>

double MonotonicSeconds() {
    timespec now = {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

ClockReading SystemClockReading() {
    timespec now = {};
    clock_gettime(CLOCK_REALTIME, &now);
    tm local = {};
    localtime_r(&now.tv_sec, &local);
    ClockReading reading;
    // tm counts years from 1900 and months from 0: 124 and 0 become 2024 and 1.
    reading.Year = local.tm_year + 1900;
    reading.Month = local.tm_mon + 1;
    reading.Day = local.tm_mday;
    // 01:02:03.5 gives 3600 + 120 + 3.5 = 3723.5.
    reading.SecondsSinceMidnight =
        local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec + static_cast<double>(now.tv_nsec) / 1e9;
    return reading;
}

PlatformBackend SystemClockBackend() {
    PlatformBackend backend;
    backend.ReadClock = SystemClockReading;
    backend.ElapsedSeconds = MonotonicSeconds;
    return backend;
}
