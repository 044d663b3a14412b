/*
 * Types scripted answers into the editors for text settings and macro keys, then checks the stored
 * strings and the screen. The single-text editors share one table and one loop, which puts the
 * same known text into the setting before each case, so that keeping, clearing and replacing can
 * be told apart. The macro editor asks for a key and then its text until an exit key, so its
 * scripts string several such pairs together.
 */
#include <gtest/gtest.h>

#include <string>

#include "config/config_fixture.h"
#include "config/setting_editors.h"
#include "shell/console.h"
#include "shell/console_settings.h"

namespace {

struct TextCase {
    const char* Name;
    void (*Editor)(Console&);
    std::string* Setting;
    // Owned strings, as some cases build theirs at run time with std::string(71, 'm') and a plain
    // pointer would be left dangling.
    std::string Keys;
    std::string Stored;
};

TEST_F(ConfigTest, SameKeepsEmptyClearsAndTextReplaces) {
    DoorSettingsRecord& s = TheConsole.DoorSettings;
    const std::string current = "current text";
    // The word same counts in any mix of cases and with blanks around it, but only as the whole
    // answer. The answers of 71, 69 and 127 characters have no Enter, so a full field must end the
    // entry by itself; a blank and 68 letters also fill the topic's 69, and 68 are stored.
    const TextCase cases[] = {
        {"message: same", EntranceMessageEditor, &s.ChatEntranceMessage, "same\r", current},
        {"message: SaMe with blanks", EntranceMessageEditor, &s.ChatEntranceMessage, "  SaMe \r", current},
        {"message: empty clears", EntranceMessageEditor, &s.ChatEntranceMessage, "\r", ""},
        {"message: new text trimmed", EntranceMessageEditor, &s.ChatEntranceMessage, "  Hi there  \r", "Hi there"},
        {"message: no tilde", EntranceMessageEditor, &s.ChatEntranceMessage, "a~b\r", "ab"},
        {"message: 71 characters whole", EntranceMessageEditor, &s.ChatEntranceMessage, std::string(71, 'm'),
         std::string(71, 'm')},
        {"message: SAMEX is text", EntranceMessageEditor, &s.ChatEntranceMessage, "SAMEX\r", "SAMEX"},
        {"topic: same", TopicEditor, &s.TopicSentence, "SAME\r", current},
        {"topic: empty clears", TopicEditor, &s.TopicSentence, "\r", ""},
        {"topic: 69 characters whole", TopicEditor, &s.TopicSentence, std::string(69, 't'), std::string(69, 't')},
        {"topic: full field trimmed", TopicEditor, &s.TopicSentence, " " + std::string(68, 't'),
         std::string(68, 't')},
        {"command line: same", CommandLineEditor, &s.AutoCommandLine, "same\r", current},
        {"command line: empty clears", CommandLineEditor, &s.AutoCommandLine, "\r", ""},
        {"command line: switches", CommandLineEditor, &s.AutoCommandLine, "/L /Q\r", "/L /Q"},
        {"command line: 127 characters whole", CommandLineEditor, &s.AutoCommandLine, std::string(127, 'c'),
         std::string(127, 'c')},
    };
    for (const TextCase& c : cases) {
        ResetProgramState(TheConsole);
        // Has to come before the known text goes in, or the default would replace it.
        ApplySettingDefaults(TheConsole);
        *c.Setting = current;
        ScriptKeys(c.Keys);
        EXPECT_TRUE(RunScreen(TheConsole, c.Editor).Returned) << c.Name;
        EXPECT_EQ(*c.Setting, c.Stored) << c.Name;
    }
}

TEST_F(ConfigTest, TheCurrentTextAndItsSameHint) {
    RunEditor(EntranceMessageEditor, "");
    EXPECT_EQ(TrimmedRow(21), "Current Entrance Message:");
    EXPECT_EQ(TrimmedRow(22), "None.");
    RunEditor(TopicEditor, "");
    EXPECT_EQ(TrimmedRow(21), "Current Topic Sentence:");
    EXPECT_EQ(TrimmedRow(22), "None.");
}

TEST_F(ConfigTest, AClearedMessageShowsTheDoorsOwnOnTheSummary) {
    TheConsole.DoorSettings.ChatEntranceMessage = "Here I am";
    TheConsole.DoorSettings.TopicSentence = "Weather";
    // Enter alone clears each text, so the summary must fall back to its own wording for an empty
    // setting.
    EXPECT_TRUE(RunConfig("E\rT\r").WaitingForKey);
    EXPECT_EQ(TrimmedRow(12), "Chat [E]ntrance Message: SysOp Breaking in for Chat...");
    EXPECT_EQ(TrimmedRow(20), "[T]opic: None.");
}

TEST_F(ConfigTest, MacroEditorLoopsUntilZero) {
    TheConsole.DoorSettings.MacroKeys[5] = "five";
    TheConsole.DoorSettings.MacroKeys[7] = "seven";
    // 3 picks F3 without Enter and the blanks around hello are cut; 5 with an empty text clears
    // F5, and 0 leaves.
    EXPECT_TRUE(RunEditor(MacroEditor, "3  hello  \r" "5\r" "0").Returned);
    EXPECT_EQ(TheConsole.DoorSettings.MacroKeys[3], "hello");
    EXPECT_EQ(TheConsole.DoorSettings.MacroKeys[5], "");
    EXPECT_EQ(TheConsole.DoorSettings.MacroKeys[7], "seven");

    const char* enders[] = {"0", "x", "\r", "-", "."};
    // A letter, a sign, a point and Enter end the editor just as 0 does, with F1 left as it was.
    for (const char* keys : enders) {
        TheConsole.DoorSettings.MacroKeys[1] = "one";
        EXPECT_TRUE(RunEditor(MacroEditor, keys).Returned) << keys;
        EXPECT_EQ(TheConsole.DoorSettings.MacroKeys[1], "one") << keys;
    }
}

TEST_F(ConfigTest, MacroScreenShowsTheNewListAfterEachChange) {
    TheConsole.DoorSettings.MacroKeys[5] = "five";
    EXPECT_TRUE(RunEditor(MacroEditor, "3hello\r5\r").WaitingForKey);
    EXPECT_EQ(TrimmedRow(16), "F3 = hello");
    EXPECT_EQ(TrimmedRow(18), "F5 =");
    EXPECT_EQ(ForegroundAt(16, 1), 15);  // the list in the colour the rule leaves
    EXPECT_EQ(TrimmedRow(3), "Edit Macro Key (1-9) (0=Exit) [0]:");

    TheConsole.DoorSettings.MacroKeys[7] = "seven";
    EXPECT_TRUE(RunEditor(MacroEditor, "7").WaitingForKey);
    // The old text is not offered: no default and an empty box.
    EXPECT_EQ(TextAt(3, 1, 30), "Enter New String for F7:      ");
    // The prompt is 24 characters long and a space follows, so the box starts at column 26.
    EXPECT_EQ(BackgroundAt(3, 26), 1);
}

TEST_F(ConfigTest, AFullMacroFieldIsTrimmedLikeAShortOne) {
    // 70 characters follow the 2 without Enter: a blank, 68 letters and a blank. A longer field
    // would take in the 0 and keep waiting.
    EXPECT_TRUE(RunEditor(MacroEditor, "2 " + std::string(68, 'a') + " 0").Returned);
    EXPECT_EQ(TheConsole.DoorSettings.MacroKeys[2], std::string(68, 'a'));
}

TEST_F(ConfigTest, RemovingAMacroLowersTheCountOnTheSummary) {
    TheConsole.DoorSettings.MacroKeys[5] = "five";
    TheConsole.DoorSettings.MacroKeys[6] = "six";
    // Two macros less the cleared F5 leave 1.
    EXPECT_TRUE(RunConfig("K5\r0").WaitingForKey);
    EXPECT_EQ(TrimmedRow(16), "Macro [K]eys: 1 of the 9 Custom Macros are used.");
}

}  // namespace
