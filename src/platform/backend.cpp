// The attached backend, and the keyboard and clock calls that go to it.
#include "platform/backend.h"

#include <cmath>
#include <cstdio>

#include "platform/clock.h"
#include "platform/keyboard.h"

// The table is looked up at each call, so a newly attached backend takes effect at once. This
// pointer is called without a null test and must be filled.
std::string ReadKey() { return Backend().ReadKey(); }
bool KeyPending() { return Backend().KeyPending(); }
int SkipKeyPending(int wanted) {
    const PlatformBackend& backend = Backend();
    // With 0 no call counts as made, so the caller still makes each KeyPending itself.
    return backend.SkipKeyPending ? backend.SkipKeyPending(wanted) : 0;
}

void AwaitEvent(double deadline) { Backend().AwaitEvent(deadline); }
double ElapsedSeconds() { return Backend().ElapsedSeconds(); }
double RoughElapsedSeconds() {
    const PlatformBackend& backend = Backend();
    return backend.RoughElapsedSeconds ? backend.RoughElapsedSeconds() : backend.ElapsedSeconds();
}

std::string DateText() {
    ClockReading now = Backend().ReadClock();
    char text[16];
    std::snprintf(text, sizeof text, "%02d-%02d-%04d", now.Month % 100, now.Day % 100, now.Year % 10000);
    return text;
}

std::string TimeText() {
    ClockReading now = Backend().ReadClock();
    // The fraction is cut, not rounded: 3661.8 shows as 01:01:01, and 86399.9 stays 23:59:59.
    int seconds = static_cast<int>(now.SecondsSinceMidnight);
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", seconds / 3600 % 24, seconds / 60 % 60, seconds % 60);
    return text;
}

int CurrentYear() { return Backend().ReadClock().Year; }

double SecondsSinceMidnight() {
    double seconds = Backend().ReadClock().SecondsSinceMidnight;
    // Rounds down to a whole tick, so the result can trail the clock by almost a tick: 1.0 second
    // is 18.2065 ticks, cut to 18, which gives about 0.989.
    return std::floor(seconds * TicksPerSecond) / TicksPerSecond;
}
