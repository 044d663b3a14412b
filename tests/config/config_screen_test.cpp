#include <gtest/gtest.h>

#include <cstdio>

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>

#include "config/config_fixture.h"
#include "config/config_save.h"
#include "config/config_screen_summary.h"
#include "door/door_file.h"
#include "platform/backend.h"
#include "platform/file_faults.h"
#include "platform/files.h"
#include "platform/keyboard.h"
#include "platform/simulation.h"
#include "shell/frame.h"
#include "shell/console.h"
#include "shell/console_settings.h"
#include "shell/door_file_status.h"
#include "support/door_node_process.h"
#include "support/mount_table.h"

namespace {

TEST_F(ConfigTest, TheSummaryOfDefaultSettings) {
    RunOutcome outcome = RunConfig("");
    EXPECT_TRUE(outcome.WaitingForKey);
    EXPECT_TRUE(MatchesGoldenScreen("config_summary"));
    // A delay that no line set is raised to 3 in memory, not only on screen.
    EXPECT_EQ(TheConsole.DoorSettings.StartupDelay, 3);
}

TEST_F(ConfigTest, ChangingTheTimeLimitAndSaving) {
    TheConsole.DoorSettings.TopicSentence = "Hello";
    TheConsole.DoorSettings.MinimumAccessLevel = 10;
    RunOutcome outcome = RunConfig("M600\rS");
    EXPECT_TRUE(outcome.Returned);
    EXPECT_EQ(TheConsole.DoorSettings.MaximumTimeLimit, 600);
    EXPECT_EQ(ReadFileBytes("BRIVELLE.CFG"), "TS:Hello\r\nAC:10\r\nMS:600\r\n");
    for (int row = 5; row <= 22; ++row) EXPECT_EQ(TrimmedRow(row), "") << row;
    EXPECT_EQ(CursorRow(), 3);
}

TEST_F(ConfigTest, TheNewTimeLimitIsShownWithItsMinutesAndHours) {
    EXPECT_TRUE(RunConfig("M600\r").WaitingForKey);
    EXPECT_EQ(TrimmedRow(18), "[M]aximum Time Limit: 600 seconds. (10.00 Minutes)(0.17 Hour)");
    EXPECT_EQ(TextAt(3, 1, 8), "[L]oad S");  // the full drawing brings the menu bar back
    EXPECT_FALSE(FileExists("BRIVELLE.CFG"));
}

TEST_F(ConfigTest, KeysInEitherCaseAndEscape) {
    const struct {
        const char* Keys;
        bool Saved;
    } cases[] = {
        {"R", false}, {"r", false}, {"\x1b", false}, {"S", true}, {"s", true},
    };
    for (const auto& c : cases) {
        ResetProgramState(TheConsole, Start);
        DrawStartingFrame();
        std::remove("BRIVELLE.CFG");
        TheConsole.DoorSettings.TopicSentence = "kept";
        RunOutcome outcome = RunConfig(c.Keys);
        EXPECT_TRUE(outcome.Returned) << c.Keys;
        EXPECT_EQ(FileExists("BRIVELLE.CFG"), c.Saved) << c.Keys;
        EXPECT_EQ(TheConsole.DoorSettings.TopicSentence, "kept") << c.Keys;
        EXPECT_EQ(TrimmedRow(12), "") << c.Keys;
        EXPECT_EQ(CursorRow(), 3) << c.Keys;
    }
    ResetProgramState(TheConsole, Start);
    DrawStartingFrame();
    EXPECT_TRUE(RunConfig("m600\r").WaitingForKey);
    EXPECT_EQ(TheConsole.DoorSettings.MaximumTimeLimit, 600);
}

// Esc at an editor's prompt backs out: whatever was typed, the setting stays as
// it was (not the bracketed factory value), the summary comes back, and the next
// S writes the file as it was. Enter keeps taking the default.
TEST_F(ConfigTest, EscAtAnEditorsPromptKeepsTheSettingForTheNextSave) {
    WriteFileBytes("BRIVELLE.CFG", "AC:10\r\nC1:14\r\nC2:12\r\nC3:2\r\nC4:6\r\nC5:13\r\nC6:10\r\nDE:5\r\n"
                                   "F3:hello\r\nMS:600\r\nSY:Hi there\r\nTS:a topic\r\nTT:1\r\nCL:/Q\r\n");
    LoadDoorSettings(TheConsole);
    ASSERT_TRUE(RunConfig("S").Returned);
    const std::string saved = ReadFileBytes("BRIVELLE.CFG");
    const struct {
        const char* Name;
        const char* Keys;
    } cases[] = {
        {"access level", "A12\x1b"},
        {"first colour", "C\x1b"},
        {"delay", "D\x1b"},
        {"entrance message", "Enew text\x1b"},
        {"title font", "F\x1b"},
        {"macro number", "K\x1b"},
        {"macro text", "K3new macro\x1b"},
        {"time limit", "M9\x1b"},
        {"topic", "Txy\x1b"},
        {"topic, empty", "T\x1b"},
        {"command line", "U\x1b"},
    };
    for (const auto& c : cases) {
        WriteFileBytes("BRIVELLE.CFG", saved);
        ReloadConfigFromScreen(TheConsole);
        RunOutcome outcome = RunConfig(c.Keys);
        EXPECT_TRUE(outcome.WaitingForKey) << c.Name;
        EXPECT_EQ(TextAt(3, 1, 19), "[L]oad Saved Config") << c.Name << ": the summary's menu";
        EXPECT_EQ(TrimmedRow(20), "[T]opic: a topic") << c.Name;
        EXPECT_TRUE(RunConfig("S").Returned) << c.Name;
        EXPECT_EQ(ReadFileBytes("BRIVELLE.CFG"), saved) << c.Name;
    }
    // Enter at the same prompt still takes the factory value.
    EXPECT_TRUE(RunConfig("A\rS").Returned);
    EXPECT_EQ(TheConsole.DoorSettings.MinimumAccessLevel, 0);
}

TEST_F(ConfigTest, KeysThatMeanNothingChangeNothing) {
    RunConfig("");
    std::string untouched = ScreenAsGoldenText();

    ResetProgramState(TheConsole, Start);
    DrawStartingFrame();
    ScriptKeys("B9 ");
    for (const std::string& key : {Key::Up, Key::Function(1), Key::Delete}) ScriptKey(key);
    RunOutcome outcome = RunScreen(TheConsole, ConfigScreen);
    EXPECT_TRUE(outcome.WaitingForKey);
    EXPECT_EQ(ScreenAsGoldenText(), untouched);
}

TEST_F(ConfigTest, TheIdleTimeOutRunsHereAndEveryKeyRestartsIt) {
    ScriptWait(100);
    ScriptKeys("B");
    ScriptWait(100);
    EXPECT_TRUE(RunConfig("").WaitingForKey);

    ScriptWait(125);
    RunOutcome outcome = RunConfig("");
    EXPECT_TRUE(outcome.Ended);
    EXPECT_EQ(outcome.Status, 0);
    EXPECT_EQ(TextAt(24, 3, 19), "Inactive Timeout.");

    // A prompt does not count idle time.
    ResetProgramState(TheConsole, Start);
    DrawStartingFrame();
    ScriptKeys("M");
    ScriptWait(300);
    EXPECT_TRUE(RunConfig("600\r").WaitingForKey);
    EXPECT_EQ(TheConsole.DoorSettings.MaximumTimeLimit, 600);
}

TEST_F(ConfigTest, ReloadLaysTheFileOverUnsavedEdits) {
    WriteFileBytes("BRIVELLE.CFG", "AC:5\r\nC1:0\r\nDE:12\r\n");
    EXPECT_TRUE(RunConfig("A9\rTnot saved\rL").WaitingForKey);

    EXPECT_EQ(TheConsole.DoorSettings.MinimumAccessLevel, 5);
    EXPECT_EQ(TheConsole.DoorSettings.TopicSentence, "not saved");
    EXPECT_EQ(TheConsole.DoorSettings.Colours[1], 0);  // no defaults applied after a reload
    EXPECT_EQ(TrimmedRow(5), "Minimum [A]ccess Level to Post: 5");
    EXPECT_EQ(TrimmedRow(10), "Startup Screen [D]elay: 12 seconds.");
    EXPECT_EQ(TrimmedRow(20), "[T]opic: not saved");
    EXPECT_EQ(TextAt(7, 35, 36), "0 ");
    // The summary's rules take the reloaded colour; the frame keeps the colours it was drawn in.
    EXPECT_EQ(ForegroundAt(6, 1), 0);
    EXPECT_EQ(ForegroundAt(2, 1), 15);
    EXPECT_EQ(ForegroundAt(4, 1), 15);
    // No status message, the menu bar still in place, nothing written.
    EXPECT_EQ(TrimmedRow(24), "");
    EXPECT_EQ(TextAt(3, 1, 19), "[L]oad Saved Config");
    EXPECT_EQ(ReadFileBytes("BRIVELLE.CFG"), "AC:5\r\nC1:0\r\nDE:12\r\n");
}

TEST_F(ConfigTest, ReloadWithoutAFileChangesNothing) {
    TheConsole.DoorSettings.TopicSentence = "edited";
    EXPECT_TRUE(RunConfig("L").WaitingForKey);
    EXPECT_EQ(TheConsole.DoorSettings.TopicSentence, "edited");
    EXPECT_EQ(TrimmedRow(20), "[T]opic: edited");
    EXPECT_FALSE(FileExists("BRIVELLE.CFG"));
}

// A save refused where other machines' changes would be lost says so on the
// status row, with the option that lets it go on; the edit stays for S again.
TEST_F(ConfigTest, ASaveRefusedOnASharedMountNamesTheOverride) {
    struct Case {
        const char* Type;
        const char* Row;
    } const cases[] = {
        {"fuse.sshfs", "\xFE Cannot write BRIVELLE.CFG: sshfs locks are local (--only-this-machine)"},
        {"fuse.glusterfs", "\xFE Cannot write BRIVELLE.CFG: GlusterFS caching is on (--only-this-machine)"},
    };
    // A GlusterFS client started with its defaults, as its .meta shows it.
    std::filesystem::create_directories(".meta/graphs/active");
    std::ofstream(".meta/cmdline") << "{ \"Cmdlinestr\": \"glusterfs --volfile-server=board --volfile-id=door /bbs\" }";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Type);
        WriteFileBytes("BRIVELLE.CFG", "TS:old\r\n");
        TheConsole.DoorSettings.TopicSentence = "new";
        MountCurrentDirectoryAs(TheConsole.Door, c.Type, "board:door");
        RunOutcome outcome = RunConfig("S");
        ForgetMountTable(TheConsole.Door);
        EXPECT_TRUE(outcome.WaitingForKey);
        EXPECT_EQ(TrimmedRow(TheConsole.ScreenRows), c.Row);
        EXPECT_LE(TrimmedRow(TheConsole.ScreenRows).size(), static_cast<size_t>(DoorStatusRoom(TheConsole)) + 2) << "not cut";
        EXPECT_EQ(ReadFileBytes("BRIVELLE.CFG"), "TS:old\r\n");
        EXPECT_EQ(TheConsole.DoorSettings.TopicSentence, "new");
    }
}

// A save that cannot be made ends nothing and loses nothing: the screen stays
// with the edit, the status row says why, and S pressed again saves.
TEST_F(ConfigTest, AFailedSaveKeepsTheScreenTheEditsAndTheOldFile) {
    WriteFileBytes("BRIVELLE.CFG", "TS:old\r\n");
    TheConsole.DoorSettings.TopicSentence = "new";
    InjectFileFault(FileStep::Write, ENOSPC);
    RunOutcome outcome = RunConfig("S");
    EXPECT_TRUE(outcome.WaitingForKey);
    EXPECT_EQ(TrimmedRow(TheConsole.ScreenRows), "\xFE Cannot write BRIVELLE.CFG: No space left on device");
    EXPECT_EQ(TheConsole.DoorSettings.TopicSentence, "new");
    EXPECT_EQ(TrimmedRow(3).substr(0, 10), "[L]oad Sav");
    EXPECT_EQ(ReadFileBytes("BRIVELLE.CFG"), "TS:old\r\n");
    int entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(".")) ++entries;
    EXPECT_EQ(entries, 1);  // no temporary file left behind
    outcome = RunConfig("S");
    EXPECT_TRUE(outcome.Returned);
    EXPECT_EQ(ReadFileBytes("BRIVELLE.CFG"), "TS:new\r\n");
    EXPECT_EQ(TrimmedRow(TheConsole.ScreenRows), "");
}

std::string StatusWhileWaiting;

// The door node holds the lock: S waits with the file named on the status row,
// gives up after the wait with nothing written, and the screen goes on; once
// the node lets go, S saves.
TEST_F(ConfigTest, ALockNeverReleasedEndsNothingAndSPressedAgainSaves) {
    WriteFileBytes("BRIVELLE.CFG", "TS:old\r\n");
    TheConsole.DoorSettings.TopicSentence = "new";
    // Past the quarter second after which the wait is shown.
    TheConsole.Door.LockWait = std::chrono::milliseconds(400);
    pid_t node = StartNode({"hold", "BRIVELLE.CFG", "30"}, true);
    // The wait gives the terminal its chances to paint: the row is read at one.
    const PlatformBackend simulated = Backend();
    PlatformBackend tapped = simulated;
    tapped.Refresh = [] { StatusWhileWaiting = TrimmedRow(Screen().Rows - 1); };
    AttachBackend(tapped);
    RunOutcome outcome = RunConfig("S");
    AttachBackend(simulated);
    const std::string waiting = StatusWhileWaiting;
    kill(node, SIGTERM);
    WaitFor(node);
    EXPECT_EQ(waiting, "\xFE BRIVELLE.CFG is locked by another program; waiting...");
    EXPECT_TRUE(outcome.WaitingForKey);
    EXPECT_EQ(TrimmedRow(TheConsole.ScreenRows), "\xFE Cannot lock BRIVELLE.CFG: locked by pid " + std::to_string(node));
    EXPECT_EQ(ReadFileBytes("BRIVELLE.CFG"), "TS:old\r\n");
    EXPECT_EQ(TheConsole.DoorSettings.TopicSentence, "new");
    EXPECT_TRUE(RunConfig("S").Returned);
    EXPECT_EQ(ReadFileBytes("BRIVELLE.CFG"), "TS:new\r\n");
}

// S on top of a change another program made meanwhile: kept, and said so.
TEST_F(ConfigTest, ASaveKeepsWhatChangedInTheFileMeanwhileAndSaysSo) {
    WriteFileBytes("BRIVELLE.CFG", "TS:old\r\n");
    LoadDoorSettings(TheConsole);
    TheConsole.DoorSettings.TopicSentence = "new";
    WriteFileBytes("BRIVELLE.CFG", "TS:old\r\nMS:900\r\nC2:4\r\n");
    EXPECT_TRUE(RunConfig("S").Returned);
    EXPECT_EQ(ReadFileBytes("BRIVELLE.CFG"), "TS:new\r\nMS:900\r\nC2:4\r\n");
    EXPECT_EQ(TrimmedRow(TheConsole.ScreenRows), "\xFE Saved; kept from BRIVELLE.CFG, changed there meanwhile: MS C2");
    EXPECT_EQ(TheConsole.DoorSettings.MaximumTimeLimit, 900);
}

// Every setting changed in the file meanwhile: the row names the keys that fit
// it and counts the rest.
TEST_F(ConfigTest, ASaveThatKeptEverySettingSaysSoWithinTheRow) {
    WriteFileBytes("BRIVELLE.CFG", "");
    LoadDoorSettings(TheConsole);
    std::string meanwhile;
    for (int k = 1; k <= 9; ++k) meanwhile += "F" + std::to_string(k) + ":m\r\n";
    meanwhile += "TS:t\r\nCL:c\r\nAC:1\r\nDE:5\r\nSY:s\r\nMS:900\r\n";
    for (int k = 1; k <= 6; ++k) meanwhile += "C" + std::to_string(k) + ":2\r\n";
    meanwhile += "TT:1\r\n";
    WriteFileBytes("BRIVELLE.CFG", meanwhile);
    EXPECT_TRUE(RunConfig("S").Returned);
    EXPECT_EQ(ReadFileBytes("BRIVELLE.CFG"), meanwhile);
    EXPECT_EQ(TrimmedRow(TheConsole.ScreenRows),
              "\xFE Saved; kept from BRIVELLE.CFG, changed there meanwhile: F1 F2 F3 and 19 more");
}

// The summary shows a missing delay as 3 and raises it so in memory; that is
// no edit of the sysop's, so S keeps the delay another program wrote meanwhile.
TEST_F(ConfigTest, TheSummarysRaiseOfTheDelayIsNoEdit) {
    struct Case {
        std::string Before, Meanwhile, After;
    } const cases[] = {
        {"AC:5\r\n", "AC:5\r\nDE:6\r\n", "AC:5\r\nDE:6\r\n"},
        {"DE:2\r\n", "DE:7\r\n", "DE:7\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Before);
        TheConsole.DoorSettings = {};
        WriteFileBytes("BRIVELLE.CFG", c.Before);
            LoadDoorSettings(TheConsole);
        ApplySettingDefaults(TheConsole);
        EXPECT_TRUE(RunConfig("").WaitingForKey);  // the summary is drawn
        EXPECT_EQ(TheConsole.DoorSettings.StartupDelay, 3);
        WriteFileBytes("BRIVELLE.CFG", c.Meanwhile);
        EXPECT_TRUE(RunConfig("S").Returned);
        EXPECT_EQ(ReadFileBytes("BRIVELLE.CFG"), c.After);
    }
}

TEST_F(ConfigTest, SummaryOfUnusualValues) {
    TheConsole.DoorSettings.MinimumAccessLevel = -0.5f;
    TheConsole.DoorSettings.StartupDelay = 12;
    TheConsole.DoorSettings.ChatEntranceMessage = std::string(54, 'e') + "XY" + std::string(15, 'e');
    TheConsole.DoorSettings.TitleFont = 7;
    TheConsole.DoorSettings.MacroKeys[2] = "two";
    TheConsole.DoorSettings.MacroKeys[9] = "nine";
    TheConsole.DoorSettings.MaximumTimeLimit = 60000;
    TheConsole.DoorSettings.TopicSentence = std::string(68, 't') + "Z";
    TheConsole.DoorSettings.AutoCommandLine = std::string(58, 'c') + "QR" + std::string(67, 'c');
    TheConsole.DoorSettings.Colours = {0, 1, 2, 3, 4, 5, 6};
    RunConfig("");
    EXPECT_EQ(TrimmedRow(5), "Minimum [A]ccess Level to Post:-.5");
    EXPECT_EQ(TrimmedRow(7), "[C]olors: [Line Colors] Endpoints:1    SubEnpoints:2    Mix 1:3    Mix 2:4");
    EXPECT_EQ(TrimmedRow(8), "          [Chat Colors] Local:5    Remote:6");
    EXPECT_EQ(TrimmedRow(10), "Startup Screen [D]elay: 12 seconds.");
    EXPECT_EQ(TrimmedRow(12), "Chat [E]ntrance Message: " + std::string(54, 'e') + "X");
    EXPECT_EQ(TrimmedRow(14), "Title [F]ont: 7");
    EXPECT_EQ(TrimmedRow(16), "Macro [K]eys: 2 of the 9 Custom Macros are used.");
    EXPECT_EQ(TrimmedRow(18), "[M]aximum Time Limit: 60000 seconds. (1000.00 Minutes)(16.67 Hours)");
    EXPECT_EQ(TrimmedRow(20), "[T]opic: " + std::string(68, 't') + "Z");
    EXPECT_EQ(TrimmedRow(22), "A[u]to Command Line: " + std::string(58, 'c') + "Q");
    EXPECT_EQ(TrimmedRow(23).substr(0, 3), "\xC4\xC4\xC4");  // the full row 22 did not push anything down
    EXPECT_EQ(TheConsole.DoorSettings.StartupDelay, 12);
}

TEST_F(ConfigTest, SummaryColours) {
    TheConsole.DoorSettings.Colours[2] = 13;
    RunConfig("");
    // Labels: brackets grey, hot key in the sub-endpoint colour, words white; values cyan.
    EXPECT_EQ(RowColours(5).substr(0, 34), "ffffffff7d7ffffffffffffffffffffbbb");
    EXPECT_EQ(RowColours(3).substr(0, 4), "7d7f");
    EXPECT_EQ(RowColours(18).substr(26, 10), "ffffffff77");
    EXPECT_EQ(RowColours(22).substr(0, 4), "f7d7");
}

TEST(TimeLimitConversionTest, MinutesAndHoursToTwoPlaces) {
    const struct {
        float Limit;
        const char* Text;
    } cases[] = {
        {300, "5.00 Minutes)(0.08 Hour)"},
        {9000, "150.00 Minutes)(2.50 Hours)"},
        {60000, "1000.00 Minutes)(16.67 Hours)"},
        {120, "2.00 Minutes)(0.03 Hour)"},
        {5400, "90.00 Minutes)(1.50 Hour)"},
        {7200, "120.00 Minutes)(2.00 Hours)"},
        // A fraction that rounds up carries into the whole part.
        {3599, "59.98 Minutes)(1.00 Hour)"},
        {7199, "119.98 Minutes)(2.00 Hours)"},
        {599.9f, "10.00 Minutes)(0.17 Hour)"},
        {59999, "999.98 Minutes)(16.67 Hours)"},
    };
    for (const auto& c : cases) EXPECT_EQ(TimeLimitConversion(c.Limit), c.Text) << c.Limit;
}

}  // namespace
