/*
 * Calls the start-up routine on a fresh console and checks the screen it draws, the lists it fills
 * and what it makes of the door's configuration file. Where the routine is expected to end the
 * program, it runs under RunRoutine, which hands back the exit status and the report.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <csignal>
#include <filesystem>

#include "app/startup.h"
#include "door/door_run.h"
#include "platform/text_screen.h"
#include "shell/console.h"
#include "shell/console_settings.h"
#include "support/door_node_process.h"
#include "support/golden.h"
#include "support/screen_checks.h"
#include "support/shell_fixture.h"
#include "support/temp_directory.h"

namespace {

class StartUpTest : public ShellTest {};

TEST_F(StartUpTest, TheStartUpScreen) {
    WriteFileBytes("BRIVELLE.CFG", "MS:600\r\n");
    StartUp(TheConsole);
    // One row fewer than the screen has; the 50-row test below gets 49 in the same way.
    EXPECT_EQ(TheConsole.ScreenRows, 24);
    EXPECT_EQ(TheConsole.RuleWidth, 74);
    EXPECT_EQ(TrimmedRow(1), "\xFE Screen Dimensions: 80x25");
    EXPECT_EQ(ForegroundAt(1, 1), 10);
    for (int k = 1; k <= 3; ++k) {
        // List k is reported on row 1 + k, so the three lists take rows 2 to 4.
        EXPECT_EQ(TextAt(1 + k, 1, 24), "\xFE Reading Data List #" + std::to_string(k) + " [") << k;
        EXPECT_EQ(TextAt(1 + k, 25, 35), std::string(10, '\xFE') + "]") << k;
        for (int column = 25; column <= 34; ++column) EXPECT_EQ(ForegroundAt(1 + k, column), 15) << k;
    }
    EXPECT_EQ(TrimmedRow(5), "\xFE Reading BRIVELLE.CFG...");
    std::string title = TrimmedRow(25);
    EXPECT_EQ(title.substr(0, 19), "  \xC4\xAF> BVCONFIG v1.O");
    EXPECT_EQ(title.size(), 78u);
    // The trimmed row is 78 long, so these four characters stand in columns 75 to 78 and mirror
    // the mark that starts in column 3.
    EXPECT_EQ(title.substr(74), " <\xAE\xC4");
    EXPECT_EQ(ForegroundAt(25, 3), 8);
    EXPECT_EQ(ForegroundAt(25, 78), 8);
    EXPECT_EQ(TheConsole.DoorSettings.MaximumTimeLimit, 600);
    EXPECT_TRUE(MatchesGoldenScreen("shell_startup"));
}

TEST_F(StartUpTest, WithoutAConfigurationFileNothingIsReadOrCreated) {
    StartUp(TheConsole);
    EXPECT_EQ(TrimmedRow(5), "");
    EXPECT_FALSE(FileExists("BRIVELLE.CFG"));
    // An empty file counts as no configuration at all, and start-up removes it.
    WriteFileBytes("BRIVELLE.CFG", "");
    StartUp(TheConsole);
    EXPECT_FALSE(FileExists("BRIVELLE.CFG"));
}

TEST_F(StartUpTest, TheBuiltInListsAreReadInOrder) {
    StartUp(TheConsole);
    // Months are numbered from 1, as in a date.
    EXPECT_EQ(TheConsole.MonthNames[1], "January");
    EXPECT_EQ(TheConsole.MonthNames[12], "December");
    EXPECT_EQ(TheConsole.NameLists.FirstNames.size(), 291u);
    EXPECT_EQ(TheConsole.NameLists.Surnames.size(), 391u);
    EXPECT_EQ(TheConsole.NameLists.Taglines.size(), 216u);
    // Entry 215 is the last of the 216; text in it shows that the list was filled to its end.
    EXPECT_FALSE(TheConsole.NameLists.Taglines[215].empty());
}

TEST_F(StartUpTest, ATallerScreenMovesTheLayoutDown) {
    ResetProgramState(TheConsole, {50});
    StartUp(TheConsole);
    EXPECT_EQ(TheConsole.ScreenRows, 49);
    EXPECT_EQ(TrimmedRow(1), "\xFE Screen Dimensions: 80x50");
    // The prompt stands on the last row, here 50 instead of 25.
    EXPECT_EQ(TextAt(50, 3, 6), "\xC4\xAF> ");
}

TEST_F(StartUpTest, AnUnreadableConfigurationFileIsReported) {
    // A directory under the file's name cannot be read as a file even by root, for whom mode bits
    // would be no obstacle.
    std::filesystem::create_directory("BRIVELLE.CFG");
    RunOutcome outcome = RunRoutine([this] { StartUp(TheConsole); });
    EXPECT_TRUE(outcome.Ended);
    EXPECT_EQ(outcome.Status, 74) << "a file that cannot be used";
    EXPECT_NE(outcome.Report.find("BRIVELLE.CFG"), std::string::npos);
    EXPECT_TRUE(std::filesystem::is_directory("BRIVELLE.CFG"));
}

// Held by another program past the wait, as the commands say it: 75, with the holder.
TEST_F(StartUpTest, AConfigurationFileLockedPastTheWaitEndsWithSeventyFive) {
    WriteFileBytes("BRIVELLE.CFG", "MS:600\r\n");
    const pid_t node = StartNode({"hold", "BRIVELLE.CFG", "30"}, true);
    // A short wait keeps the test quick while the other process still holds the lock.
    TheConsole.Door.LockWait = std::chrono::milliseconds(100);
    RunOutcome outcome = RunRoutine([this] { StartUp(TheConsole); });
    kill(node, SIGTERM);
    waitpid(node, nullptr, 0);
    EXPECT_TRUE(outcome.Ended);
    EXPECT_EQ(outcome.Status, 75);
    // The pid in the report must be that of the process started above, so it names the real
    // holder.
    EXPECT_EQ(outcome.Report, "bvconfig: cannot read BRIVELLE.CFG: locked by pid " + std::to_string(node));
}

}  // namespace
