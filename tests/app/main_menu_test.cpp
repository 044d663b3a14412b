/*
 * Runs the program from its start-up on with scripted keys and simulated time, then reads the text
 * screen to check the frame, the main menu, its exits and its idle time-out. A run goes on until
 * the program ends or wants a key the script no longer has, and the outcome tells which. Tests
 * with several runs reset the program state between them. Two tests put their own key reader into
 * the platform backend, to act at the moment a key is read, and attach the plain backend again
 * afterwards.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/main_menu.h"
#include "app/startup.h"
#include "door/door_file.h"
#include "platform/backend.h"
#include "platform/files.h"
#include "platform/keyboard.h"
#include "platform/simulation.h"
#include "platform/text_screen.h"
#include "shell/frame.h"
#include "shell/console.h"
#include "support/golden.h"
#include "support/screen_checks.h"
#include "support/shell_fixture.h"
#include "support/door_node_process.h"

namespace {

class MainMenuTest : public ShellTest {
protected:
    RunOutcome Run() { return RunRoutine([this] { RunStartup(TheConsole); }); }
    // The eight gauge cells between the brackets: f fill, e edge, m empty.
    std::string Gauge() {
        std::string cells;
        // Columns count from 1, so the cells lie between the '[' in column 71 and the ']' in
        // column 80.
        for (int column = 72; column <= 79; ++column) {
            int colour = ForegroundAt(1, column);
            // An unexpected colour becomes '?', so it fails the comparison instead of passing for
            // an empty cell.
            cells += colour == LineColour(TheConsole, 1) ? 'f' : colour == LineColour(TheConsole, 2) ? 'e' : colour == 8 ? 'm' : '?';
        }
        return cells;
    }
};

TEST_F(MainMenuTest, TheFrameAndTheMenu) {
    RunOutcome outcome = Run();
    EXPECT_TRUE(outcome.WaitingForKey);
    // The string counts from 0 and the screen from 1: header[70] is column 71.
    std::string header = RowText(1);
    EXPECT_EQ(header.substr(0, 13), "BVCONFIG v1.O");
    EXPECT_EQ(header.substr(49, 5), " \xC4\xC4\xC4 ");
    EXPECT_EQ(header.substr(54, 11), "Dec.22.2O26");
    EXPECT_EQ(header.substr(65, 5), " \xC4\xC4\xC4 ");
    EXPECT_EQ(header[70], '[');
    EXPECT_EQ(header[79], ']');
    EXPECT_EQ(ForegroundAt(1, 71), 9);
    EXPECT_EQ(ForegroundAt(1, 80), 9);
    EXPECT_EQ(ForegroundAt(1, 50), 9);
    EXPECT_EQ(ForegroundAt(1, 52), 1);
    for (int row : {2, 4, 23}) EXPECT_EQ(RowText(row), std::string(80, '\xC4')) << row;
    EXPECT_EQ(TrimmedRow(3), "[A]utoMessage Editor  [C]onfig Menu  [V]iew BV Files  [Q]uit BVC");
    EXPECT_EQ(ForegroundAt(3, 2), 11);
    EXPECT_EQ(TextAt(10, 1, 80), std::string(80, '\xCD'));
    // The ten characters of columns 71 to 80 put the 'v' in column 73 and the '1' in 74, the two
    // cells whose colours are checked next.
    EXPECT_EQ(TextAt(16, 71, 80), "\xCD v1.O \xCD\xCD\xCD");
    EXPECT_EQ(ForegroundAt(16, 73), LineColour(TheConsole, 2));
    EXPECT_EQ(ForegroundAt(16, 74), LineColour(TheConsole, 1));
    EXPECT_EQ(TrimmedRow(24), "");
    EXPECT_EQ(TextAt(25, 3, 6), "\xC4\xAF> ");
    EXPECT_TRUE(MatchesGoldenScreen("shell_main_menu"));
}

TEST_F(MainMenuTest, QAndEscEndTheProgramWithTheExitMessage) {
    for (const char* key : {"q", "Q", "\x1b"}) {
        ResetProgramState(TheConsole);
        ScriptKeys(key);
        RunOutcome outcome = Run();
        EXPECT_TRUE(outcome.Ended) << key;
        EXPECT_EQ(outcome.Status, 0);
        EXPECT_EQ(TrimmedRow(24), "\xFE Exiting BVCONFIG v1.O");
        EXPECT_EQ(ForegroundAt(24, 1), 28);
        EXPECT_EQ(Screen().Foreground, 7);
        EXPECT_NEAR(SimulatedElapsed(), 1, 1e-6) << "the exit pause lasts a second";
    }
}

TEST_F(MainMenuTest, AKeyCutsTheExitPauseShortAndIsLeftUnread) {
    // The x arrives during the exit pause: it ends the pause but is not taken from the script, so
    // the script is left unfinished.
    ScriptKeys("qx");
    RunOutcome outcome = Run();
    EXPECT_TRUE(outcome.Ended);
    EXPECT_LT(SimulatedElapsed(), 0.01);
    EXPECT_FALSE(ScriptFinished());
}

TEST_F(MainMenuTest, IgnoredKeysChangeNothingButRestartTheIdleCount) {
    ScriptKeys("z1");
    ScriptKey(Key::Up);
    ScriptKey(Key::Function(1));
    RunOutcome outcome = Run();
    EXPECT_TRUE(outcome.WaitingForKey);
    EXPECT_TRUE(MatchesGoldenScreen("shell_main_menu"));

    ResetProgramState(TheConsole);
    // The two waits add up to 200 seconds, well past the time-out, so the program is still waiting
    // only if the z between them started the count again.
    ScriptWait(100);
    ScriptKeys("z");
    ScriptWait(100);
    outcome = Run();
    EXPECT_TRUE(outcome.WaitingForKey) << "200 seconds with a key between them is no time-out";
}

TEST_F(MainMenuTest, TheIdleGaugeFillsAndTheProgramTimesOut) {
    ScriptWait(2.2);
    Run();
    EXPECT_EQ(Gauge(), "mmmmmmmm");
    ResetProgramState(TheConsole);
    // After 2.2 seconds no cell is lit yet; after 8.2 the first one shows the edge colour.
    ScriptWait(8.2);
    Run();
    EXPECT_EQ(Gauge(), "emmmmmmm");
    ResetProgramState(TheConsole);
    ScriptWait(200);
    RunOutcome outcome = Run();
    EXPECT_TRUE(outcome.Ended);
    EXPECT_EQ(outcome.Status, 0);
    EXPECT_EQ(Gauge(), "ffffffff");
    EXPECT_EQ(TrimmedRow(24), "\xFE Inactive Timeout.");
    // The first wait counts the first poll: the time-out comes within 119 to 120 seconds.
    EXPECT_GE(SimulatedElapsed(), 119 - 1);
    // With a second of slack at both ends, 118 to 121 simulated seconds are accepted.
    EXPECT_LE(SimulatedElapsed(), 120 + 1);
}

TEST_F(MainMenuTest, LowerCaseKeysOpenTheScreens) {
    for (const char* key : {"a", "c", "v"}) {
        ResetProgramState(TheConsole);
        ScriptKeys(key);
        ScriptKey(Key::Escape);
        RunOutcome outcome = Run();
        // Either outcome will do here; what counts is that row 3 shows the main menu again after
        // Esc.
        EXPECT_TRUE(outcome.WaitingForKey || outcome.Ended) << key;
        EXPECT_EQ(TrimmedRow(3), "[A]utoMessage Editor  [C]onfig Menu  [V]iew BV Files  [Q]uit BVC") << key;
    }
}

// Another program's move, made the moment the program reads a given key; and
// the status row as it stood when each key was read.
struct KeyHook {
    // The key that sets off the action; emptied once it has done so.
    std::string Key;
    // Runs before the key is handed over, so the program acts on the key with the change already
    // made.
    std::function<void()> Action;
    // The reader that was attached before; it supplies the real keys.
    std::string (*PlainReadKey)() = nullptr;
    std::vector<std::string> StatusRows;
};
// Global because the backend's ReadKey is a plain function pointer, which cannot carry state of
// its own.
KeyHook Hook;

std::string HookedReadKey() {
    std::string key = Hook.PlainReadKey();
    // An empty string means no key was read and adds no row. Entry n is therefore the status row
    // just before the program handles key n, counted from 0.
    if (!key.empty()) Hook.StatusRows.push_back(TrimmedRow(24));
    if (!Hook.Key.empty() && key == Hook.Key) {
        // Emptied first, so the action runs once even if the same key comes again.
        Hook.Key.clear();
        Hook.Action();
    }
    return key;
}

// Puts HookedReadKey in front of the attached reader. The caller keeps a copy of the plain backend
// and attaches it after the run; a second call on top of the first would make HookedReadKey its
// own plain reader and recurse without end.
void OnKey(const std::string& key, std::function<void()> action) {
    PlatformBackend tapped = Backend();
    Hook = {};
    Hook.PlainReadKey = tapped.ReadKey;
    Hook.Key = key;
    Hook.Action = std::move(action);
    tapped.ReadKey = HookedReadKey;
    AttachBackend(tapped);
}

// A door file's status text stands on the main menu after the screen that
// showed it, and goes once the next screen opens, or once the configuration
// screen is left.
TEST_F(MainMenuTest, ADoorFilesStatusGoesWhenTheNextScreenOpens) {
    WriteFileBytes("BRIVELLE.CFG", "TS:old\r\n");
    const PlatformBackend plain = Backend();
    // The file changes after C has loaded it and before S saves, so the save meets an MS line it
    // did not load and keeps it.
    OnKey("S", [] { WriteFileBytes("BRIVELLE.CFG", "TS:old\r\nMS:900\r\n"); });
    ScriptKeys("CSC");
    RunOutcome outcome = Run();
    AttachBackend(plain);
    EXPECT_TRUE(outcome.WaitingForKey);
    ASSERT_EQ(Hook.StatusRows.size(), 3u);
    // Entry 2 belongs to the second C: the row as S left it, before the screen opens again.
    EXPECT_EQ(Hook.StatusRows[2], "\xFE Saved; kept from BRIVELLE.CFG, changed there meanwhile: MS")
        << "the save's news stands on the menu";
    EXPECT_EQ(TrimmedRow(24), "") << "and goes when C opens again";
    EXPECT_EQ(TextAt(3, 1, 8), "[L]oad S");
}

TEST_F(MainMenuTest, AFailedLoadsStatusGoesWhenTheConfigurationScreenIsLeft) {
    WriteFileBytes("BRIVELLE.CFG", "TS:old\r\n");
    const PlatformBackend plain = Backend();
    // Another program holds the lock past the wait: L says so.
    TheConsole.Door.LockWait = std::chrono::milliseconds(50);
    // Static so that the lambda, which captures nothing, can set it; -1 means that no process was
    // started.
    static pid_t holder = -1;
    OnKey("L", [] { holder = StartNode({"hold", "BRIVELLE.CFG", "30"}, true); });
    ScriptKeys("CLR");
    RunOutcome outcome = Run();
    AttachBackend(plain);
    // The check matters: kill with -1 would signal every process the test is allowed to signal.
    // The wait then reaps the child.
    if (holder > 0) {
        kill(holder, SIGTERM);
        waitpid(holder, nullptr, 0);
    }
    EXPECT_TRUE(outcome.WaitingForKey);
    ASSERT_EQ(Hook.StatusRows.size(), 3u);
    EXPECT_EQ(Hook.StatusRows[2], "\xFE Cannot lock BRIVELLE.CFG: locked by pid " + std::to_string(holder))
        << Hook.StatusRows[2];
    EXPECT_EQ(TrimmedRow(24), "");
    EXPECT_EQ(TrimmedRow(3), "[A]utoMessage Editor  [C]onfig Menu  [V]iew BV Files  [Q]uit BVC");
}

TEST(ShowDateTest, ShortAndLongForms) {
    std::optional<SimulatedPlatform> simulated;
    Console TheConsole;
    ResetProgramState(simulated, TheConsole);
    // The short form writes each zero as the letter O and keeps a leading one, as in
    // "Mar.O7.1995". The long form drops the leading zero and uses the letter only in the year, as
    // in "January 10, 2OOO". February 31 shows that the day is not checked against the month.
    const struct {
        const char* Date;
        const char* Short;
        const char* Long;
    } cases[] = {
        {"01-10-2000", "Jan.1O.2OOO", "January 10, 2OOO"},
        {"03-07-1995", "Mar.O7.1995", "March 7, 1995"},
        {"12-21-1995", "Dec.21.1995", "December 21, 1995"},
        {"02-31-1995", "Feb.31.1995", "February 31, 1995"},
    };
    for (const auto& c : cases) {
        Locate(5, 1);
        PrintText(std::string(80, ' '));
        Locate(5, 1);
        ShowDate(TheConsole, c.Date, DateForm::Short);
        EXPECT_EQ(TrimmedRow(5), c.Short);
        Locate(5, 1);
        // The long form must blank what stands to its right: any x left over would show in the
        // trimmed row.
        PrintText("xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx");
        Locate(5, 1);
        ShowDate(TheConsole, c.Date, DateForm::Long);
        EXPECT_EQ(TrimmedRow(5), c.Long);
        EXPECT_EQ(CursorRow(), 6);
    }
}

}  // namespace
