// A fresh simulated program state for screen tests: 80x25 screen, a console
// record as start-up makes it (built-in data included), default settings, an
// empty scratch directory as the door directory, and optionally the frame drawn.
#pragma once
#include <gtest/gtest.h>

#include <optional>

#include "platform/file_faults.h"
#include "platform/simulation.h"
#include "shell/console.h"
#include "support/run_outcome.h"
#include "support/simulated_test.h"
#include "support/temp_directory.h"

// The console record start-up makes for a screen of `rows` rows.
Console StartingConsole(int rows);
// The simulation `simulated` started afresh (the one before it ended) and
// `console` made anew for its screen.
void ResetProgramState(std::optional<SimulatedPlatform>& simulated, Console& console, const SimulationStart& start = {});
// RunRoutine of a screen or editor on `console`.
RunOutcome RunScreen(Console& console, void (*screen)(Console&));

class ShellTest : public SimulatedTest {
protected:
    void SetUp() override;
    void TearDown() override;
    // Settings at their defaults and the frame drawn, as after start-up.
    void DrawStartingFrame();
    // The fixture's simulation started afresh, `console` made anew for its screen.
    void ResetProgramState(Console& console, const SimulationStart& start = {}) {
        ::ResetProgramState(Simulated, console, start);
    }
    Console TheConsole;
    ScratchDirectory Scratch;
    FileFaultsInjected Faults;  // what the test makes the file steps fail with
    SimulationStart Start;
};
