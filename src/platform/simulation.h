// The platform without a terminal, for tests: keys come from a script and the
// clock moves only while the program waits, so a two-minute time-out takes no
// real time and no test sleeps.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform_owner.h"

struct SimulationStart {
    int Rows = 25;
    int Year = 2026;
    int Month = 12;
    int Day = 22;
    double SecondsSinceMidnight = 12 * 3600 + 0.5;
};

struct Simulation;

// The simulated platform, owned by the test that makes it: while it lives the
// screen calls draw on its fresh screen model and the script calls below reach
// it; at its end its backend (or one a test tapped from it) and its script go,
// so what runs next (a real lock wait) waits for real, however the test ended.
class SimulatedPlatform {
public:
    explicit SimulatedPlatform(const SimulationStart& start = {});
    SimulatedPlatform(const SimulatedPlatform&) = delete;
    SimulatedPlatform& operator=(const SimulatedPlatform&) = delete;
    ~SimulatedPlatform();

private:
    std::unique_ptr<Simulation> State;
    PlatformOwner Owner;
};

// The calls below act on the innermost simulated platform alive.

// Every byte of `text` is one key press ("\r" is Enter, "\x1b" Esc).
void ScriptKeys(std::string_view text);
// One key press, such as Key::Up.
void ScriptKey(const std::string& key);
// The operator does nothing for this long before the next scripted key.
void ScriptWait(double seconds);
// Another program's move at this point of the script, between two keys or
// waits: run as soon as the program looks for a key (or waits) after the step
// before it, taking no time and no key.
void ScriptAction(std::function<void()> action);
bool ScriptFinished();

// Thrown when the program waits for a key the script no longer has: the test
// then looks at the screen as the operator would see it.
struct ScriptEnded {};

struct RecordedTone {
    double Frequency;
    double Seconds;
    bool Background;
    double StartedAt;  // simulated elapsed seconds when the tone was asked for
};
const std::vector<RecordedTone>& RecordedTones();

// Simulated elapsed seconds since the simulation started.
double SimulatedElapsed();
// Moves the simulated clock on by itself, as if the program took this long.
void AdvanceSimulatedClock(double seconds);
