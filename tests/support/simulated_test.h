// A test on the simulated platform: the fixture owns the simulation, so it
// ends with the test however the test ends.
#pragma once
#include <gtest/gtest.h>

#include <optional>

#include "platform/simulation.h"

class SimulatedTest : public ::testing::Test {
protected:
    // A fresh simulation in place of the one before (which ends first).
    void StartSimulation(const SimulationStart& start = {}) {
        Simulated.reset();
        Simulated.emplace(start);
    }
    std::optional<SimulatedPlatform> Simulated;
};
