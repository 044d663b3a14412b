// BRIVELLE.CFG shared with a door node: S writes the sysop's changes on top of
// the file as it is now, the command line's update changes one setting only,
// and the check of a file names every line the reader does not take whole.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <csignal>
#include <unistd.h>

#include <string>
#include <vector>

#include "door/config_file.h"
#include "support/temp_directory.h"
#include "door/door_fixture.h"
#include "support/door_node_process.h"

namespace {

// Holds the two records a save compares: `settings` is what the sysop edits, `loaded` is what the
// file held at the last load or successful save. A setting that differs between them is the
// sysop's change; one that differs between `loaded` and the file is another program's. A test
// writes the file, calls Start, edits `settings`, may let another process change the file, then
// saves.
class ConfigFileTest : public DoorFixture {
protected:
    // A start-up: the file over a fresh record, then the defaults.
    void Start() {
        settings = DoorSettingsRecord{};
        loaded = LoadedConfig{};
        ASSERT_TRUE(LoadDoorSettingsFile(settings, loaded, {}).Ok);
        // Both records get the same defaults, so a setting the file lacks does not differ between
        // them and pass for an edit.
        ApplySettingDefaults(settings);
        ApplySettingDefaults(loaded.Settings);
    }
    DoorSettingsRecord settings;
    LoadedConfig loaded;
};

// The door node as a peer: runs it to its end.
int RunNode(const std::vector<std::string>& arguments) {
    pid_t pid = fork();
    if (pid == 0) {
        std::vector<char*> argv{const_cast<char*>(BV_DOOR_NODE)};
        for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        // execv returns only when it fails. The child then leaves by _exit, since a plain exit
        // would run the test program's own exit handlers and flush its copied buffers a second
        // time.
        execv(BV_DOOR_NODE, argv.data());
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // A node ended by a signal has no exit status; 100 keeps it from being taken for success.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 100;
}

std::string Bytes(const std::vector<std::string>& lines) {
    std::string bytes;
    for (const std::string& line : lines) bytes += line + "\r\n";
    return bytes;
}

TEST_F(ConfigFileTest, AFileUnchangedSinceTheLoadGetsExactlyTheWritersBytes) {
    // The file mixes what a full rewrite tidies: a key in small letters, a line that is no
    // setting, a bare line feed, a key given twice, where the later 700 wins, and an empty line.
    // C1:15 gets no line in the result either.
    WriteFileBytes("BRIVELLE.CFG", "ts:old\r\njunk\r\nMS:600\nMS:700\r\n\r\nC1:15\r\n");
    Start();
    settings.MacroKeys[2] = "macro";
    ConfigSave save = SaveDoorSettingsFile(settings, loaded, {});
    ASSERT_TRUE(save.Result.Ok);
    EXPECT_TRUE(save.TakenFromFile.empty());
    EXPECT_EQ(ReadFileBytes("BRIVELLE.CFG"), "F2:macro\r\nTS:old\r\nMS:700\r\n");
    EXPECT_EQ(ReadFileBytes("BRIVELLE.CFG"), Bytes(ConfigFileLines(settings)));
}

TEST_F(ConfigFileTest, SavingOnTopOfANodesChangeKeepsItAndSaysSo) {
    WriteFileBytes("BRIVELLE.CFG", "TS:old\r\nMS:600\r\n");
    Start();
    // These edits stay in memory while the node writes below, so the save meets three values for a
    // setting. For MS: 600 was loaded, 600 is still in `settings`, and 900 is in the file, so 900
    // stays.
    settings.TopicSentence = "sysop's topic";
    settings.Colours[3] = 12;
    ASSERT_EQ(RunNode({"set", "BRIVELLE.CFG", "MS:", "900", "1"}), 0);
    ASSERT_EQ(RunNode({"set", "BRIVELLE.CFG", "TS:", "node's topic", "1"}), 0);
    ASSERT_EQ(RunNode({"set", "BRIVELLE.CFG", "F1:", "node macro", "1"}), 0);
    ConfigSave save = SaveDoorSettingsFile(settings, loaded, {});
    ASSERT_TRUE(save.Result.Ok);
    // The node's time limit and macro are kept; where both changed, the sysop wins.
    EXPECT_EQ(ReadFileBytes("BRIVELLE.CFG"), "F1:node macro\r\nTS:sysop's topic\r\nMS:900\r\nC3:12\r\n");
    std::vector<std::string> kept;
    // TS: is not in this list although the node changed it, because the sysop's own value replaced
    // the node's.
    for (const SettingRule* rule : save.TakenFromFile) kept.push_back(rule->Key);
    EXPECT_EQ(kept, (std::vector<std::string>{"F1:", "MS:"}));
    // The value taken from the file goes into the record as well, so the sysop goes on from 900
    // and a later save does not bring 600 back.
    EXPECT_EQ(settings.MaximumTimeLimit, 900);
    // A second save has nothing new from the file.
    EXPECT_TRUE(SaveDoorSettingsFile(settings, loaded, {}).TakenFromFile.empty());
}

TEST_F(ConfigFileTest, ASettingAnotherProgramRemovedStaysRemoved) {
    WriteFileBytes("BRIVELLE.CFG", "TS:old\r\nMS:600\r\n");
    Start();
    settings.MacroKeys[1] = "mine";
    WriteFileBytes("BRIVELLE.CFG", "TS:old\r\n");  // another console set the time limit back to 300
    // A missing line counts as a change too: `loaded` and `settings` both say 600, the file no
    // longer does, so the save must not write 600 again.
    ASSERT_TRUE(SaveDoorSettingsFile(settings, loaded, {}).Result.Ok);
    EXPECT_EQ(ReadFileBytes("BRIVELLE.CFG"), "F1:mine\r\nTS:old\r\n");
}

TEST_F(ConfigFileTest, ASaveThatCannotLockWritesNothingAndKeepsTheEdits) {
    Run.LockWait = std::chrono::milliseconds(100);
    WriteFileBytes("BRIVELLE.CFG", "TS:old\r\n");
    Start();
    settings.TopicSentence = "new";
    pid_t holder = StartNode({"hold", "BRIVELLE.CFG", "30"}, true);
    ConfigSave save = SaveDoorSettingsFile(settings, loaded, Run);
    // The holder must be gone before the second save below, which needs the lock; the end of a
    // process releases its record locks.
    kill(holder, SIGTERM);
    WaitFor(holder);
    EXPECT_TRUE(save.Result.LockTimedOut);
    EXPECT_EQ(settings.TopicSentence, "new");
    // A failed save must leave `loaded` alone. Were it moved on to "new", the next save would see
    // no edit in the topic and keep "old".
    EXPECT_EQ(loaded.Settings.TopicSentence, "old");
    EXPECT_EQ(ReadFileBytes("BRIVELLE.CFG"), "TS:old\r\n");
    // Pressed again once the lock is free, the save goes through.
    ASSERT_TRUE(SaveDoorSettingsFile(settings, loaded, Run).Result.Ok);
    EXPECT_EQ(ReadFileBytes("BRIVELLE.CFG"), "TS:new\r\n");
}

TEST_F(ConfigFileTest, AnUpdateChangesOneSettingAndLeavesEveryOtherLine) {
    WriteFileBytes("BRIVELLE.CFG", "junk\r\nms:600\r\nTS:topic\r\nMS:700\r\n# note\r\n");
    ASSERT_TRUE(UpdateDoorSettings([](DoorSettingsRecord& s) {
        s.MaximumTimeLimit = 900;
        return true;
    }, {}).Ok);
    // With MS: given twice, the new value goes in the place of the last line, the one that was in
    // force, and the earlier one is removed. A setting that had no line, such as C2: further down,
    // is added at the end.
    EXPECT_EQ(ReadFileBytes("BRIVELLE.CFG"), "junk\r\nTS:topic\r\nMS:900\r\n# note\r\n");
    ASSERT_TRUE(UpdateDoorSettings([](DoorSettingsRecord& s) {
        s.MaximumTimeLimit = 300;  // the default: no line
        s.Colours[2] = 4;
        return true;
    }, {}).Ok);
    EXPECT_EQ(ReadFileBytes("BRIVELLE.CFG"), "junk\r\nTS:topic\r\n# note\r\nC2:4\r\n");
    // Nothing changed: nothing written.
    WriteFileBytes("BRIVELLE.CFG", "TS:topic\n");
    // The callback returns true, yet the record is as it was. The bare line feed would become CR
    // LF in a rewrite, so the same bytes show that none took place.
    ASSERT_TRUE(UpdateDoorSettings([](DoorSettingsRecord& s) {
        s.TopicSentence = "topic";
        return true;
    }, {}).Ok);
    EXPECT_EQ(ReadFileBytes("BRIVELLE.CFG"), "TS:topic\n");
}

TEST_F(ConfigFileTest, TheCheckNamesEveryLineNotTakenWhole) {
    std::string file = "TS:fine\r\nxx\r\nZZ:what\r\nSY:" + std::string(80, 's') + "\r\nMS:abc\r\nMS:59.5\r\n" +
                       "AC:123456789012\r\nC1:\x01" "5\r\nTT:1\r\nTT:2\r\n";
    for (int i = 11; i <= 101; ++i) file += "TS:line " + std::to_string(i) + "\r\n";
    WriteFileBytes("BRIVELLE.CFG", file);
    std::vector<ConfigLineNote> notes;
    settings = DoorSettingsRecord{};
    loaded = LoadedConfig{};
    ASSERT_TRUE(LoadDoorSettingsFile(settings, loaded, {}, &notes).Ok);
    std::vector<std::string> said;
    for (const ConfigLineNote& note : notes) said.push_back(std::to_string(note.Line) + ": " + note.Reason);
    const std::vector<std::string> expected{
        "1: overridden by line 100",
        "2: ignored: shorter than 4 characters",
        "3: ignored: unknown key \"ZZ:\"",
        "4: cut to 71 characters",
        "5: not a number: read as 0",
        "5: read as 120 (a number from 120 to 60000, of at most 5 characters)",
        "5: overridden by line 6",
        "6: read as 120 (a number from 120 to 60000, of at most 5 characters)",
        "7: number cut to 10 characters",
        "8: characters outside 32 to 126 dropped",
        "9: overridden by line 10",
    };
    // Stops the test if there are fewer notes than expected, as the range built below would then
    // run past the end of `said`.
    ASSERT_GE(said.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(said.begin(), said.begin() + static_cast<long>(expected.size())), expected);
    EXPECT_EQ(said.back(), "101: ignored with every line after it: only the first 100 lines are read");
    EXPECT_EQ(settings.TopicSentence, "line 100");
    EXPECT_EQ(settings.Colours[1], 5);
}

// A node rewriting the topic while this program saves a macro, over and over:
// neither side's change is ever lost, no line is torn.
TEST_F(ConfigFileTest, ANodeAndManySavesLoseNoChangeOfEitherSide) {
    constexpr int NodeCount = 150, SaveCount = 60;
    // The topic begins with "node" from the start, so the prefix test holds even before the node's
    // first write.
    WriteFileBytes("BRIVELLE.CFG", "TS:node0\r\n");
    pid_t node = fork();
    if (node == 0) {
        // The list ends with a null of pointer type, since a bare nullptr's type is not what a
        // variable argument list of strings asks for.
        execl(BV_DOOR_NODE, BV_DOOR_NODE, "set", "BRIVELLE.CFG", "TS:", "node", std::to_string(NodeCount).c_str(),
              static_cast<char*>(nullptr));
        _exit(127);
    }
    Start();
    int last_topic = 0;
    for (int i = 1; i <= SaveCount; ++i) {
        settings.MacroKeys[1] = "core " + std::to_string(i);
        // The topic is not edited here, so a save must keep whatever the node wrote last, even if
        // that came after the save before.
        ASSERT_TRUE(SaveDoorSettingsFile(settings, loaded, {}).Result.Ok);
        std::vector<std::string> lines;
        ASSERT_TRUE(ReadDoorFile("BRIVELLE.CFG", lines, 1000, 1000, {}).Ok);
        DoorSettingsRecord now;
        ApplyConfigLines(lines, now);
        EXPECT_EQ(now.MacroKeys[1], "core " + std::to_string(i));
        ASSERT_EQ(now.TopicSentence.rfind("node", 0), 0u) << now.TopicSentence;
        int topic = std::stoi(now.TopicSentence.substr(4));
        EXPECT_GE(topic, last_topic);  // never set back to an older topic
        last_topic = topic;
        for (const std::string& line : lines) EXPECT_TRUE(line.rfind("F1:core ", 0) == 0 || line.rfind("TS:node", 0) == 0) << line;
    }
    int status = 0;
    waitpid(node, &status, 0);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(ReadFileBytes("BRIVELLE.CFG"),
              "F1:core " + std::to_string(SaveCount) + "\r\nTS:node" + std::to_string(NodeCount) + "\r\n");
}

// Two consoles saving different settings at once: both end in the file.
TEST_F(ConfigFileTest, TwoSaversRacingKeepEachOthersSettings) {
    constexpr int Count = 40;
    auto saver = [](int macro) {
        // Each child has its own records and sets one macro only, so the other's macro reaches its
        // record through the file alone. Exit status 1 tells of a failed load, 2 of a failed save.
        pid_t pid = fork();
        if (pid == 0) {
            DoorSettingsRecord mine;
            LoadedConfig seen;
            if (!LoadDoorSettingsFile(mine, seen, {}).Ok) _exit(1);
            ApplySettingDefaults(mine);
            ApplySettingDefaults(seen.Settings);
            for (int i = 1; i <= Count; ++i) {
                mine.MacroKeys[static_cast<size_t>(macro)] = "m" + std::to_string(i);
                if (!SaveDoorSettingsFile(mine, seen, {}).Result.Ok) _exit(2);
            }
            _exit(0);
        }
        return pid;
    };
    // Both are started before either is waited for, or there would be no race.
    pid_t a = saver(1), b = saver(2);
    for (pid_t pid : {a, b}) {
        int status = 0;
        waitpid(pid, &status, 0);
        EXPECT_EQ(WEXITSTATUS(status), 0);
    }
    EXPECT_EQ(ReadFileBytes("BRIVELLE.CFG"),
              "F1:m" + std::to_string(Count) + "\r\nF2:m" + std::to_string(Count) + "\r\n");
}

}  // namespace
