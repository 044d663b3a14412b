/*
 * Plays a script of keys, waits and actions against a clock that is just a number, Elapsed. The
 * backend functions find their Simulation through Backend().State, and the script calls use the
 * same route. Looking for a key runs the actions and drops the finished waits at the front;
 * SimAwaitEvent moves the clock when no key is ready. Foreground tones, lock waits and
 * AdvanceSimulatedClock add to it too.
 */
#include "platform/simulation.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <thread>

#include "platform/backend.h"
#include "platform/text_screen.h"

// A step's kind follows from its fields: an Action makes it an action, a non-empty Key a key
// press, and neither a wait. A key scripted as "" is therefore a wait of zero seconds.
struct Simulation {
    struct Step {
        std::string Key;       // empty for a wait or an action
        double WaitUntil = 0;  // for a wait: elapsed time at which it ends, set when it starts
        double WaitSeconds = 0;
        bool WaitStarted = false;
        std::function<void()> Action{};
    };
    std::deque<Step> Script;
    std::chrono::sys_days StartDay{};
    double StartSeconds = 0;
    double Elapsed = 0;
    std::vector<RecordedTone> Tones;
};

namespace {

// The simulation whose backend is attached (a tapped copy keeps its record).
Simulation& Sim() {
    void* state = Backend().State;
    if (!state) {
        std::fputs("bvconfig: a script was given with no simulated platform alive\n", stderr);
        std::abort();
    }
    return *static_cast<Simulation*>(state);
}

// A wait at the front of the script starts counting when the program first looks.
void StartFrontWait() {
    Simulation& sim = Sim();
    if (!sim.Script.empty() && sim.Script.front().Key.empty() && !sim.Script.front().WaitStarted) {
        sim.Script.front().WaitStarted = true;
        sim.Script.front().WaitUntil = sim.Elapsed + sim.Script.front().WaitSeconds;
    }
}

void DropFinishedWaits() {
    Simulation& sim = Sim();
    for (;;) {
        if (!sim.Script.empty() && sim.Script.front().Action) {
            // Moved out and popped before it runs, so an action that itself looks for a key does
            // not meet itself again at the front.
            std::function<void()> action = std::move(sim.Script.front().Action);
            sim.Script.pop_front();
            action();
            continue;
        }
        StartFrontWait();
        if (sim.Script.empty() || !sim.Script.front().Key.empty()) return;
        // The small allowance lets a wait end when rounding leaves the clock a hair short of its
        // time.
        if (sim.Elapsed + 1e-9 < sim.Script.front().WaitUntil) return;
        sim.Script.pop_front();
    }
}

bool SimKeyPending() {
    Simulation& sim = Sim();
    DropFinishedWaits();
    return !sim.Script.empty() && !sim.Script.front().Key.empty();
}

std::string SimReadKey() {
    Simulation& sim = Sim();
    if (!SimKeyPending()) return {};
    std::string key = sim.Script.front().Key;
    sim.Script.pop_front();
    return key;
}

double TimeOfDay() { return Sim().StartSeconds + Sim().Elapsed; }

void SimAwaitEvent(double deadline) {
    Simulation& sim = Sim();
    if (SimKeyPending()) return;
    // Only a wait without a deadline ends the test here; with a finite one, time goes on passing
    // after the script is used up.
    if (sim.Script.empty() && std::isinf(deadline)) throw ScriptEnded{};
    // Stops at each whole second of the time of day: from 43200.5 at elapsed 0 the next stop is
    // elapsed 0.5, then 1.5. Without the allowance, a sum just under a whole second would name the
    // present moment again and the clock would stand still.
    double next_second = std::floor(TimeOfDay() + 1e-9) + 1 - sim.StartSeconds;
    double target = std::min(next_second, deadline);
    // SimKeyPending found no key, so the front step is a wait already started and its WaitUntil is
    // set.
    if (!sim.Script.empty()) target = std::min(target, sim.Script.front().WaitUntil);
    if (target > sim.Elapsed) sim.Elapsed = target;
    DropFinishedWaits();
}

double SimElapsed() { return Sim().Elapsed; }

ClockReading SimReadClock() {
    double seconds = TimeOfDay();
    // Carries the time past midnight into the date: 93200.5 seconds is one day on, at 6800.5
    // seconds.
    long long days = static_cast<long long>(std::floor(seconds / 86400));
    std::chrono::year_month_day date{Sim().StartDay + std::chrono::days(days)};
    ClockReading reading;
    reading.Year = static_cast<int>(date.year());
    reading.Month = static_cast<int>(static_cast<unsigned>(date.month()));
    reading.Day = static_cast<int>(static_cast<unsigned>(date.day()));
    reading.SecondsSinceMidnight = seconds - static_cast<double>(days) * 86400;
    return reading;
}

void SimSoundTone(double frequency, double seconds, bool background) {
    Simulation& sim = Sim();
    // Recorded before the clock moves, so StartedAt is the tone's beginning.
    sim.Tones.push_back({frequency, seconds, background, sim.Elapsed});
    if (!background) sim.Elapsed += seconds;
}

// A real process may hold the lock: a little real time passes for each step,
// a tenth of the simulated one, so the holder can let go.
void SimPassLockWait(double seconds) {
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds / 10));
    Sim().Elapsed += seconds;
}

PlatformBackend SimulatedBackend(const SimulationStart& start, Simulation& simulation) {
    simulation.StartDay = std::chrono::sys_days{std::chrono::year{start.Year} / start.Month / start.Day};
    simulation.StartSeconds = start.SecondsSinceMidnight;
    PlatformBackend backend;
    backend.ReadKey = SimReadKey;
    backend.KeyPending = SimKeyPending;
    backend.AwaitEvent = SimAwaitEvent;
    backend.ElapsedSeconds = SimElapsed;
    backend.ReadClock = SimReadClock;
    backend.SoundTone = SimSoundTone;
    backend.PassLockWait = SimPassLockWait;
    backend.State = &simulation;
    return backend;
}

}  // namespace

// State is declared before Owner, so the simulation exists when the backend takes its address and
// outlives the owner that points to it.
SimulatedPlatform::SimulatedPlatform(const SimulationStart& start)
    : State(std::make_unique<Simulation>()), Owner(SimulatedBackend(start, *State), start.Rows) {}

SimulatedPlatform::~SimulatedPlatform() = default;

void ScriptKeys(std::string_view text) {
    // Splits the text into single bytes, so an extended key, a zero byte and a scan code, has to
    // go through ScriptKey.
    for (char c : text) Sim().Script.push_back({std::string(1, c)});
}

void ScriptKey(const std::string& key) { Sim().Script.push_back({key}); }

void ScriptWait(double seconds) {
    Simulation::Step step;
    step.WaitSeconds = seconds;
    Sim().Script.push_back(step);
}

void ScriptAction(std::function<void()> action) {
    Simulation::Step step;
    step.Action = std::move(action);
    Sim().Script.push_back(std::move(step));
}

// Runs nothing itself: a last wait or action counts as unfinished until the program next looks for
// a key or waits.
bool ScriptFinished() { return Sim().Script.empty(); }

const std::vector<RecordedTone>& RecordedTones() { return Sim().Tones; }

double SimulatedElapsed() { return Sim().Elapsed; }

// Waits that this completes, and actions after them, are handled at the next look for a key.
void AdvanceSimulatedClock(double seconds) { Sim().Elapsed += seconds; }
