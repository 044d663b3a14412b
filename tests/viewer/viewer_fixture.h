// The viewer as the viewer menu calls it: the frame drawn, files written into
// the scratch directory, keys from a script.
#pragma once
#include <string>
#include <string_view>

#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/simulation.h"
#include "support/golden.h"
#include "support/run_outcome.h"
#include "support/screen_checks.h"
#include "support/shell_fixture.h"
#include "support/temp_directory.h"
#include "viewer/text_viewer.h"
#include "viewer/text_viewer_testing.h"

// Lines "Line 1", "Line 2", ... each ended by CR LF.
inline std::string NumberedLines(int count, int first = 1) {
    std::string text;
    for (int i = first; i < first + count; ++i) text += "Line " + std::to_string(i) + "\r\n";
    return text;
}

// The simulation as it is, with hooks a test can hang on the program's clock,
// busy calls and waits; StopAtLongWaits makes the closing 59-second wait behave like
// a wait without limit, so the test sees the screen the operator sees then.
// ClockStep makes every reading of the clock come that much later, as on a
// machine where each line takes time. SkipKeyChecks lets the program go without
// the key checks it asks to skip while no key is waiting, as the terminal does;
// only for scripts whose keys come at waits. OnRead comes before each read of
// the file (the platform's refresh before a long step).
struct ViewerHooks {
    PlatformBackend Simulated;
    void (*OnBusy)() = nullptr;
    void (*OnRead)() = nullptr;
    void (*OnWait)() = nullptr;
    bool StopAtLongWaits = false;
    double ClockStep = 0;
    bool SkipKeyChecks = false;
    const Viewing* Viewed = nullptr;  // the fixture's viewing, for hooks to look into
};
inline ViewerHooks Hooks;

// The viewing under way, or the last one.
inline const Viewing& CurrentViewing() { return *Hooks.Viewed; }

inline int HookedSkipKeys(int wanted) { return Hooks.SkipKeyChecks && !Hooks.Simulated.KeyPending() ? wanted : 0; }

inline void HookedBusy() {
    if (Hooks.OnBusy) Hooks.OnBusy();
}

inline void HookedRefresh() {
    if (Hooks.OnRead) Hooks.OnRead();
    if (Hooks.Simulated.Refresh) Hooks.Simulated.Refresh();
}

inline double HookedElapsed() {
    if (Hooks.ClockStep > 0) AdvanceSimulatedClock(Hooks.ClockStep);
    return Hooks.Simulated.ElapsedSeconds();
}

inline void HookedAwait(double deadline) {
    if (Hooks.OnWait) Hooks.OnWait();
    if (Hooks.StopAtLongWaits && ScriptFinished() && deadline - ElapsedSeconds() > 10) throw ScriptEnded{};
    Hooks.Simulated.AwaitEvent(deadline);
}

class ViewerTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        AttachHooks();
        DrawStartingFrame();
    }
    void AttachHooks() {
        Hooks = ViewerHooks{};
        Hooks.Simulated = Backend();
        Hooks.Viewed = &Viewed;
        PlatformBackend hooked = Hooks.Simulated;
        hooked.ElapsedSeconds = HookedElapsed;
        hooked.Busy = HookedBusy;
        hooked.Refresh = HookedRefresh;
        hooked.AwaitEvent = HookedAwait;
        hooked.SkipKeyPending = HookedSkipKeys;
        AttachBackend(hooked);
    }
    // A fresh program state in the same scratch directory, for table rows.
    void Restart() {
        ResetProgramState(TheConsole, Start);
        AttachHooks();
        DrawStartingFrame();
    }
    RunOutcome View(const std::string& name, std::string_view keys) {
        ScriptKeys(keys);
        return RunRoutine([this, name] { ViewTextFile(TheConsole, Viewed, name); });
    }
    // Runs to the closing wait and stops there, the status line still shown.
    RunOutcome ViewToTheEnd(const std::string& name, std::string_view keys) {
        Hooks.StopAtLongWaits = true;
        return View(name, keys);
    }
    // Each key comes a second later, so it arrives while the viewer waits at a page end.
    static void KeysAtPageEnds(std::string_view keys) {
        for (char c : keys) {
            ScriptWait(1);
            ScriptKeys(std::string(1, c));
        }
    }
    // The digits and dots of a status field, from its first column to its last.
    static std::string StatusText(int first, int last) { return TextAt(3, first, last); }
    static std::string Dots(int count) { return std::string(static_cast<size_t>(count), '\xF9'); }
    Viewing Viewed;
};
