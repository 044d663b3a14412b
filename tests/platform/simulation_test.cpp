/*
 * Runs the simulated platform from scripted waits and keys and checks what its clock, date and
 * keyboard report. Time there moves when a test waits for an event, so results are exact and need
 * no real delay. The last two tests cover nesting: a platform or a set of file faults gives way to
 * the one before it when its owner's scope ends.
 */
#include <gtest/gtest.h>

#include "platform/clock.h"
#include "platform/file_faults.h"
#include "platform/keyboard.h"
#include "platform/platform_owner.h"
#include "platform/simulation.h"
#include "platform/system_clock.h"
#include "platform/text_screen.h"
#include "support/simulated_test.h"

namespace {

class SimulationTest : public SimulatedTest {};

// The clock starts 3600 seconds after midnight, hence 01:00:00. The first ReadKey finds nothing
// because the key lies behind a 30-second wait, and asking does not move time.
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

// A wait without a deadline could never end here, so it throws; one with a deadline moves time up
// to it.
TEST_F(SimulationTest, AWaitWithoutKeysLeftEndsTheScript) {
    StartSimulation();
    EXPECT_THROW(AwaitEvent(), ScriptEnded);
    double deadline = ElapsedSeconds() + 2.5;
    while (ElapsedSeconds() < deadline) AwaitEvent(deadline);
    EXPECT_DOUBLE_EQ(ElapsedSeconds(), 2.5);
}

// From 100.25 the next whole second is 0.75 away, then one more, although the script waits ten.
TEST_F(SimulationTest, EveryWaitEndsAtTheNextSecondOfTheClock) {
    StartSimulation({25, 2026, 12, 22, 100.25});
    ScriptWait(10);
    AwaitEvent();
    EXPECT_DOUBLE_EQ(ElapsedSeconds(), 0.75);
    AwaitEvent();
    EXPECT_DOUBLE_EQ(ElapsedSeconds(), 1.75);
}

// Half a second after midnight the time of day has started over, while elapsed time runs on to 1.
TEST_F(SimulationTest, MidnightTurnsTheDateAndPausesStillMeasureElapsedTime) {
    StartSimulation({25, 2026, 12, 31, 86399.5});
    ScriptWait(1);
    while (!ScriptFinished()) AwaitEvent();
    EXPECT_EQ(DateText(), "01-01-2027");
    EXPECT_EQ(TimeText(), "00:00:00");
    EXPECT_LT(SecondsSinceMidnight(), 1);
    EXPECT_DOUBLE_EQ(ElapsedSeconds(), 1);
}

// What a test attached ends with it: a tapped backend included, so a real lock
// wait after it waits for real, not in simulated time.
TEST(PlatformOwnerTest, AnOwnersEndPutsBackThePlatformBeforeIt) {
    EXPECT_EQ(Backend().PassLockWait, nullptr) << "no platform before the test";
    {
        PlatformOwner clock(SystemClockBackend());
        EXPECT_EQ(Backend().ReadClock, SystemClockReading);
        {
            SimulatedPlatform simulation({.Rows = 30});
            PlatformBackend tapped = Backend();
            tapped.RowsThatFit = [] { return 26; };
            // The tapped copy gets no owner of its own, so the simulation's end must remove it as
            // well and restore the clock's platform.
            AttachBackend(tapped);
            EXPECT_NE(Backend().PassLockWait, nullptr);
            EXPECT_EQ(Screen().Rows, 30);
            ScriptKeys("x");
            EXPECT_EQ(ReadKey(), "x");
        }
        EXPECT_EQ(Backend().ReadClock, SystemClockReading) << "the clock's platform again";
        EXPECT_EQ(Backend().PassLockWait, nullptr);
        EXPECT_EQ(Backend().RowsThatFit, nullptr) << "the tap went with the simulation";
        EXPECT_EQ(Screen().Rows, 25);
    }
    EXPECT_EQ(Backend().ReadClock, nullptr);
}

// Faults taken in the inner scope do not use up the outer one, which still yields 5 afterwards.
TEST(FileFaultsTest, FaultsEndWithTheirOwnerAndTheOneBeforeIsBack) {
    EXPECT_EQ(TakeFileFault(FileStep::Write), 0) << "none outside a test's faults";
    FileFaultsInjected outer;
    InjectFileFault(FileStep::Write, 5, 2);
    {
        FileFaultsInjected inner;
        EXPECT_EQ(TakeFileFault(FileStep::Write), 0) << "the inner one starts clear";
        InjectFileFault(FileStep::Write, 28);
        EXPECT_EQ(TakeFileFault(FileStep::Write), 28);
    }
    EXPECT_EQ(TakeFileFault(FileStep::Write), 5);
    ClearFileFaults();
    EXPECT_EQ(TakeFileFault(FileStep::Write), 0);
}

}  // namespace
