// The attached backend, and the keyboard and clock calls that go to it.
#include "platform/backend.h"

#include <cmath>
#include <cstdio>

#include "platform/clock.h"
#include "platform/keyboard.h"

namespace {

// Every entry starts null, so AttachBackend must run before the calls below: most of them go
// through their entry without testing it.
PlatformBackend Attached;

}  // namespace

void AttachBackend(const PlatformBackend& backend) { Attached = backend; }
const PlatformBackend& Backend() { return Attached; }

std::string ReadKey() { return Attached.ReadKey(); }
bool KeyPending() { return Attached.KeyPending(); }
int SkipKeyPending(int wanted) { return Attached.SkipKeyPending ? Attached.SkipKeyPending(wanted) : 0; }

void AwaitEvent(double deadline) { Attached.AwaitEvent(deadline); }
double ElapsedSeconds() { return Attached.ElapsedSeconds(); }
double RoughElapsedSeconds() {
    return Attached.RoughElapsedSeconds ? Attached.RoughElapsedSeconds() : Attached.ElapsedSeconds();
}

std::string DateText() {
    ClockReading now = Attached.ReadClock();
    char text[16];
    // For values that are not negative the remainders hold each field to its width, so the ten
    // characters and the terminator fit the buffer.
    std::snprintf(text, sizeof text, "%02d-%02d-%04d", now.Month % 100, now.Day % 100, now.Year % 10000);
    return text;
}

std::string TimeText() {
    ClockReading now = Attached.ReadClock();
    // The cast drops the fraction: 3725.9 becomes 3725, which gives 1 hour, 62 % 60 = 2 minutes
    // and 5 seconds, "01:02:05".
    int seconds = static_cast<int>(now.SecondsSinceMidnight);
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", seconds / 3600 % 24, seconds / 60 % 60, seconds % 60);
    return text;
}

int CurrentYear() { return Attached.ReadClock().Year; }

double SecondsSinceMidnight() {
    double seconds = Attached.ReadClock().SecondsSinceMidnight;
    // Rounds down to a whole tick: 1.0 second is 18.2065 ticks, cut to 18, which gives about
    // 0.9887.
    return std::floor(seconds * TicksPerSecond) / TicksPerSecond;
}
