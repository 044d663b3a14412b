// The configuration screen when BRIVELLE.CFG changes on disk while it is open:
// the status row says so within about a second, naming the settings where few;
// nothing in memory changes until S or L. The other program is a real door
// node writing the file in place under the lock, or a write between two ticks.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "config/config_follow.h"
#include "config_fixture.h"
#include "shell/door_file_status.h"
#include "shell/console.h"
#include "shell/console_settings.h"
#include "support/door_node_process.h"

namespace {

class ConfigFollowTest : public ConfigTest {
protected:
    // Start-up's load of the file, then a topic typed at its editor.
    void LoadWithAnEdit(const std::string& bytes) {
        WriteFileBytes("BRIVELLE.CFG", bytes);
        LoadDoorSettings(TheConsole);
        ApplySettingDefaults(TheConsole);
        TheConsole.DoorSettings.TopicSentence = "new";
    }
    static void NodeSets(const std::string& key, const std::string& value) {
        EXPECT_EQ(WaitFor(StartNode({"set", "BRIVELLE.CFG", key, value, "1"}, false)), 0);
    }
    std::string StatusRow() { return TrimmedRow(TheConsole.ScreenRows); }
};

constexpr const char* MsChanged = "\xFE BRIVELLE.CFG changed on disk: MS; S keeps your changes on top, L loads it";

TEST_F(ConfigFollowTest, AChangeOnDiskIsToldWithinTwoSecondsAndSKeepsBoth) {
    LoadWithAnEdit("TS:old\r\n");
    ScriptWait(20);
    ScriptAction([] { NodeSets("MS:", "900"); });
    ScriptWait(2);
    RunOutcome outcome = RunConfig("");
    EXPECT_TRUE(outcome.WaitingForKey);
    EXPECT_EQ(StatusRow(), MsChanged);
    EXPECT_EQ(ForegroundAt(TheConsole.ScreenRows, 1), 14);
    EXPECT_EQ(TheConsole.DoorSettings.MaximumTimeLimit, 300) << "nothing in memory changes by itself";
    EXPECT_EQ(TheConsole.DoorSettings.TopicSentence, "new");

    // S writes the sysop's topic on top of the file's new time limit, as before.
    EXPECT_TRUE(RunConfig("S").Returned);
    EXPECT_EQ(ReadFileBytes("BRIVELLE.CFG"), "TS:new\r\nMS:900\r\n");
    EXPECT_EQ(StatusRow(), "\xFE Saved; kept from BRIVELLE.CFG, changed there meanwhile: MS");
}

TEST_F(ConfigFollowTest, LLoadsTheChangedFileAndTheNoticeGoes) {
    LoadWithAnEdit("TS:old\r\n");
    ScriptWait(3);
    ScriptAction([] { NodeSets("MS:", "900"); });
    ScriptWait(2);
    ScriptKeys("L");
    ScriptWait(3);
    RunOutcome outcome = RunConfig("");
    EXPECT_TRUE(outcome.WaitingForKey);
    EXPECT_EQ(StatusRow(), "");
    EXPECT_EQ(TheConsole.DoorSettings.MaximumTimeLimit, 900);
    EXPECT_EQ(TheConsole.DoorSettings.TopicSentence, "old") << "L lays the file over memory";
}

// The file opened with the screen differs from what start-up loaded: said at once.
TEST_F(ConfigFollowTest, AChangeMadeBeforeTheScreenOpenedIsToldOnEntry) {
    LoadWithAnEdit("");
    WriteFileBytes("BRIVELLE.CFG", "MS:900\r\n");
    RunConfig("");
    EXPECT_EQ(StatusRow(), MsChanged);
}

// Written back as it was loaded: nothing to say any more.
TEST_F(ConfigFollowTest, AFileChangedBackClearsTheNotice) {
    LoadWithAnEdit("TS:old\r\n");
    ScriptWait(2);
    ScriptAction([] { WriteFileBytes("BRIVELLE.CFG", "TS:old\r\nMS:900\r\n"); });
    ScriptWait(2);
    ScriptAction([this] { EXPECT_EQ(StatusRow(), MsChanged); });
    ScriptAction([] { WriteFileBytes("BRIVELLE.CFG", "TS:old\r\n\r\n"); });
    ScriptWait(2);
    RunConfig("");
    EXPECT_EQ(StatusRow(), "");
}

// A file touched, or rewritten with other bytes for the same settings, is no news.
TEST_F(ConfigFollowTest, OtherBytesForTheSameSettingsSayNothing) {
    LoadWithAnEdit("TS:old\r\n");
    ScriptWait(2);
    ScriptAction([] { WriteFileBytes("BRIVELLE.CFG", "ts:old\r\nMS:300\r\n"); });
    ScriptWait(2);
    RunConfig("");
    EXPECT_EQ(StatusRow(), "");
}

// The notice comes back after an editor: the screen drawn afresh looks again.
TEST_F(ConfigFollowTest, TheNoticeStandsAgainAfterAnEditor) {
    LoadWithAnEdit("TS:old\r\n");
    ScriptWait(2);
    ScriptAction([] { NodeSets("MS:", "900"); });
    ScriptWait(2);
    ScriptKeys("A");
    ScriptWait(1);
    ScriptKeys("\r");
    ScriptWait(2);
    RunOutcome outcome = RunConfig("");
    EXPECT_TRUE(outcome.WaitingForKey);
    EXPECT_EQ(TextAt(3, 1, 19), "[L]oad Saved Config");
    EXPECT_EQ(StatusRow(), MsChanged);
}

TEST(ChangedOnDiskTextTest, NamesTheSettingsThatFitTheRowElseNone) {
    const auto rule = [](const char* key) {
        for (const SettingRule& r : SettingsTable())
            if (std::string(r.Key).substr(0, 2) == key) return &r;
        return static_cast<const SettingRule*>(nullptr);
    };
    struct Case {
        std::vector<const SettingRule*> Changed;
        std::string Said;
    } const cases[] = {
        {{rule("MS")}, "BRIVELLE.CFG changed on disk: MS; S keeps your changes on top, L loads it"},
        {{rule("MS"), rule("TS")}, "BRIVELLE.CFG changed on disk: MS TS; S keeps your changes on top, L loads it"},
        {{rule("MS"), rule("TS"), rule("C2")}, "BRIVELLE.CFG changed on disk: S keeps your changes on top of it, L loads it"},
    };
    std::optional<SimulatedPlatform> simulated;
    Console TheConsole;
    ResetProgramState(simulated, TheConsole);
    for (const Case& c : cases) {
        EXPECT_EQ(ChangedOnDiskText(TheConsole, c.Changed), c.Said);
        EXPECT_LE(c.Said.size(), static_cast<size_t>(DoorStatusRoom(TheConsole)));
    }
}

}  // namespace
