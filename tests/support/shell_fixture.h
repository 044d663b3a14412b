// A fresh simulated program state for screen tests: 80x25 screen, shared values
// as start-up sets them (built-in data included), default settings, an empty
// scratch directory as the door directory, and optionally the frame drawn.
#pragma once
#include <gtest/gtest.h>

#include "platform/simulation.h"
#include "support/run_outcome.h"
#include "support/temp_directory.h"

void ResetProgramState(const SimulationStart& start = {});

class ShellTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Settings at their defaults and the frame drawn, as after start-up.
    void DrawStartingFrame();
    ScratchDirectory Scratch;
    SimulationStart Start;
};
