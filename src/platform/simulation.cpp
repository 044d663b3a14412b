#include "platform/simulation.h"

#include <chrono>
#include <cmath>
#include <deque>
#include <thread>

#include "platform/backend.h"
#include "platform/text_screen.h"

namespace {

struct ScriptStep {
    std::string Key;       // empty for a wait or an action
    double WaitUntil = 0;  // for a wait: elapsed time at which it ends, set when it starts
    double WaitSeconds = 0;
    bool WaitStarted = false;
    std::function<void()> Action{};
};

struct Simulation {
    std::deque<ScriptStep> Script;
    std::chrono::sys_days StartDay{};
    double StartSeconds = 0;
    double Elapsed = 0;
    std::vector<RecordedTone> Tones;
};

Simulation Sim;

// A wait at the front of the script starts counting when the program first looks.
void StartFrontWait() {
    if (!Sim.Script.empty() && Sim.Script.front().Key.empty() && !Sim.Script.front().WaitStarted) {
        Sim.Script.front().WaitStarted = true;
        Sim.Script.front().WaitUntil = Sim.Elapsed + Sim.Script.front().WaitSeconds;
    }
}

void DropFinishedWaits() {
    for (;;) {
        if (!Sim.Script.empty() && Sim.Script.front().Action) {
            std::function<void()> action = std::move(Sim.Script.front().Action);
            Sim.Script.pop_front();
            action();
            continue;
        }
        StartFrontWait();
        if (Sim.Script.empty() || !Sim.Script.front().Key.empty()) return;
        if (Sim.Elapsed + 1e-9 < Sim.Script.front().WaitUntil) return;
        Sim.Script.pop_front();
    }
}

bool SimKeyPending() {
    DropFinishedWaits();
    return !Sim.Script.empty() && !Sim.Script.front().Key.empty();
}

std::string SimReadKey() {
    if (!SimKeyPending()) return {};
    std::string key = Sim.Script.front().Key;
    Sim.Script.pop_front();
    return key;
}

double TimeOfDay() { return Sim.StartSeconds + Sim.Elapsed; }

void SimAwaitEvent(double deadline) {
    if (SimKeyPending()) return;
    if (Sim.Script.empty() && std::isinf(deadline)) throw ScriptEnded{};
    double next_second = std::floor(TimeOfDay() + 1e-9) + 1 - Sim.StartSeconds;
    double target = std::min(next_second, deadline);
    if (!Sim.Script.empty()) target = std::min(target, Sim.Script.front().WaitUntil);
    if (target > Sim.Elapsed) Sim.Elapsed = target;
    DropFinishedWaits();
}

double SimElapsed() { return Sim.Elapsed; }

ClockReading SimReadClock() {
    double seconds = TimeOfDay();
    long long days = static_cast<long long>(std::floor(seconds / 86400));
    std::chrono::year_month_day date{Sim.StartDay + std::chrono::days(days)};
    ClockReading reading;
    reading.Year = static_cast<int>(date.year());
    reading.Month = static_cast<int>(static_cast<unsigned>(date.month()));
    reading.Day = static_cast<int>(static_cast<unsigned>(date.day()));
    reading.SecondsSinceMidnight = seconds - static_cast<double>(days) * 86400;
    return reading;
}

void SimSoundTone(double frequency, double seconds, bool background) {
    Sim.Tones.push_back({frequency, seconds, background, Sim.Elapsed});
    if (!background) Sim.Elapsed += seconds;
}

// A real process may hold the lock: a little real time passes for each step,
// a tenth of the simulated one, so the holder can let go.
void SimPassLockWait(double seconds) {
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds / 10));
    Sim.Elapsed += seconds;
}

}  // namespace

void StartSimulation(const SimulationStart& start) {
    Sim = Simulation{};
    Sim.StartDay = std::chrono::sys_days{std::chrono::year{start.Year} / start.Month / start.Day};
    Sim.StartSeconds = start.SecondsSinceMidnight;
    PlatformBackend backend;
    backend.ReadKey = SimReadKey;
    backend.KeyPending = SimKeyPending;
    backend.AwaitEvent = SimAwaitEvent;
    backend.ElapsedSeconds = SimElapsed;
    backend.ReadClock = SimReadClock;
    backend.SoundTone = SimSoundTone;
    backend.PassLockWait = SimPassLockWait;
    AttachBackend(backend);
    ResetScreen(start.Rows);
}

void EndSimulation() {
    AttachBackend(PlatformBackend{});
    Sim = Simulation{};
}

void ScriptKeys(std::string_view text) {
    for (char c : text) Sim.Script.push_back({std::string(1, c)});
}

void ScriptKey(const std::string& key) { Sim.Script.push_back({key}); }

void ScriptWait(double seconds) {
    ScriptStep step;
    step.WaitSeconds = seconds;
    Sim.Script.push_back(step);
}

void ScriptAction(std::function<void()> action) {
    ScriptStep step;
    step.Action = std::move(action);
    Sim.Script.push_back(std::move(step));
}

bool ScriptFinished() { return Sim.Script.empty(); }

const std::vector<RecordedTone>& RecordedTones() { return Sim.Tones; }

double SimulatedElapsed() { return Sim.Elapsed; }

void AdvanceSimulatedClock(double seconds) { Sim.Elapsed += seconds; }
