/*
 * Passes the program's keyboard, timing and clock calls to the attached backend, and makes random
 * numbers from a state of its own. AttachBackend has to come first, since only SkipKeyPending and
 * RoughElapsedSeconds check for a missing entry and fall back. The random numbers need no backend.
 */
#include <cmath>
#include <cstdio>

#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/keyboard.h"
#include "platform/random.h"

namespace {

PlatformBackend Attached;

// splitmix64: small, fast and good enough for speckles and made-up names.
unsigned long long RandomState = 0x9e3779b97f4a7c15ULL;

constexpr double TicksPerSecond = 18.2065;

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
    // One reading serves all three parts, so the date cannot mix two days at midnight.
    ClockReading now = Attached.ReadClock();
    char text[16];
    std::snprintf(text, sizeof text, "%02d-%02d-%04d", now.Month % 100, now.Day % 100, now.Year % 10000);
    return text;
}

std::string TimeText() {
    ClockReading now = Attached.ReadClock();
    int seconds = static_cast<int>(now.SecondsSinceMidnight);
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", seconds / 3600 % 24, seconds / 60 % 60, seconds % 60);
    return text;
}

int CurrentYear() { return Attached.ReadClock().Year; }

double SecondsSinceMidnight() {
    double seconds = Attached.ReadClock().SecondsSinceMidnight;
    // Time moves in whole ticks: 1 second is 18.2065 ticks, cut to 18, which gives about 0.9887.
    return std::floor(seconds * TicksPerSecond) / TicksPerSecond;
}

void SeedRandom(double seed) {
    // Seeds differ by whole thousandths, sign ignored: 12.3456 and -12.3456 both give 12345.
    unsigned long long bits = static_cast<unsigned long long>(std::fabs(seed) * 1000.0);
    RandomState = bits * 0x9e3779b97f4a7c15ULL + 0x632be59bd9b4e019ULL;
}

float RandomNumber() {
    unsigned long long z = (RandomState += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    z ^= z >> 31;
    // The top 24 bits fit a float exactly, so the result runs from 0 to just under 1 and rounding
    // cannot make it 1.
    return static_cast<float>(z >> 40) * 0x1.0p-24f;
}
