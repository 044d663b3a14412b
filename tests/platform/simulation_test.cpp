#include <gtest/gtest.h>

#include "platform/clock.h"
#include "platform/keyboard.h"
#include "platform/simulation.h"
#include "support/simulated_test.h"

namespace {

class SimulationTest : public SimulatedTest {};

TEST_F(SimulationTest, TheClockMovesOnlyWhileTheProgramWaits) {
    StartSimulation({25, 2026, 12, 22, 3600});
    EXPECT_EQ(TimeText(), "01:00:00");
    EXPECT_EQ(DateText(), "12-22-2026");
    ScriptWait(30);
    ScriptKeys("x");
    EXPECT_EQ(ReadKey(), "");
    EXPECT_EQ(ElapsedSeconds(), 0);
    while (!KeyPending()) AwaitEvent();
    EXPECT_DOUBLE_EQ(ElapsedSeconds(), 30);
    EXPECT_EQ(TimeText(), "01:00:30");
    EXPECT_EQ(ReadKey(), "x");
}

TEST_F(SimulationTest, AWaitWithoutKeysLeftEndsTheScript) {
    StartSimulation();
    EXPECT_THROW(AwaitEvent(), ScriptEnded);
    double deadline = ElapsedSeconds() + 2.5;
    while (ElapsedSeconds() < deadline) AwaitEvent(deadline);
    EXPECT_DOUBLE_EQ(ElapsedSeconds(), 2.5);
}

TEST_F(SimulationTest, EveryWaitEndsAtTheNextSecondOfTheClock) {
    StartSimulation({25, 2026, 12, 22, 100.25});
    ScriptWait(10);
    AwaitEvent();
    EXPECT_DOUBLE_EQ(ElapsedSeconds(), 0.75);
    AwaitEvent();
    EXPECT_DOUBLE_EQ(ElapsedSeconds(), 1.75);
}

TEST_F(SimulationTest, MidnightTurnsTheDateAndPausesStillMeasureElapsedTime) {
    StartSimulation({25, 2026, 12, 31, 86399.5});
    ScriptWait(1);
    while (!ScriptFinished()) AwaitEvent();
    EXPECT_EQ(DateText(), "01-01-2027");
    EXPECT_EQ(TimeText(), "00:00:00");
    EXPECT_LT(SecondsSinceMidnight(), 1);
    EXPECT_DOUBLE_EQ(ElapsedSeconds(), 1);
}

}  // namespace
