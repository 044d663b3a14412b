/*
 * Checks the path of the settings between BRIVELLE.CFG and TheConsole.DoorSettings: what the
 * loader accepts from the file, what defaults add in memory, and what a save writes back. Loading
 * lays the file's lines over the record already in memory, so a setting without a usable line
 * keeps its old value; tests that check a round trip therefore clear the record between save and
 * reload. Filling in defaults is a separate step after loading, and tests that skip it see the raw
 * values, such as a time limit of 0. The number format used for display is checked on its own.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <limits>

#include "config/config_save.h"
#include "platform/file_faults.h"
#include "platform/files.h"
#include "doortext/numeric_value.h"
#include "platform/program_end.h"
#include "platform/text_screen.h"
#include "shell/console.h"
#include "shell/console_settings.h"
#include "support/shell_fixture.h"
#include "support/temp_directory.h"

namespace {

class DoorSettingsTest : public ShellTest {
protected:
    // Goes through a real file, so the bytes meet the same line splitting and trimming as a
    // sysop's file. The record is not reset here: a second Load in one test starts from what the
    // first one left.
    void Load(const std::string& bytes) {
        WriteFileBytes("BRIVELLE.CFG", bytes);
        LoadDoorSettings(TheConsole);
    }
};

// Seven digits is the turning point: 9999999 still prints plainly, while 10000000 becomes 1E+07
// and 12345678 is rounded to 1.234568E+07. A fraction has no zero before its point, infinity
// prints as the largest float, and a NaN prints as 0.
TEST(NumberTextTest, ShortestTextWithSevenSignificantDigits) {
    const struct {
        float Value;
        const char* Text;
    } cases[] = {
        {600, "600"},          {0.5f, ".5"},          {-2.5f, "-2.5"},     {50.0f / 3, "16.66667"},
        {12345678, "1.234568E+07"}, {2000000000, "2E+09"}, {0, "0"},          {-0.5f, "-.5"},
        {9999999, "9999999"},  {10000000, "1E+07"},   {0.1f, ".1"},        {1e-5f, "1E-05"},      {std::numeric_limits<float>::infinity(), "3.402823E+38"},
        {std::numeric_limits<float>::quiet_NaN(), "0"},
        {300, "300"},          {15, "15"},
    };
    for (const auto& c : cases) EXPECT_EQ(NumberText(c.Value), c.Text) << c.Value;
}

// The time limit loses its sign, is rounded and is then held between 120 and 60000: -500.7 becomes
// 501 and 119 becomes 120. Text with no number in it also ends at 120, not at the 300 that
// ApplySettingDefaults gives an unset limit.
TEST_F(DoorSettingsTest, ReadingRules) {
    const struct {
        const char* Name;
        // A std::string can carry a zero byte. The binary case passes its length, 18, because
        // construction from a plain literal would stop at the zero inside C4's value.
        std::string File;
        std::function<bool()> Holds;
    } cases[] = {
        {"lower-case key, no number: time limit 120", "ms:abc\r\n",
         [this] { return TheConsole.DoorSettings.MaximumTimeLimit == 120; }},
        {"time limit -500.7 gives 501", "MS:-500.7\r\n", [this] { return TheConsole.DoorSettings.MaximumTimeLimit == 501; }},
        {"time limit above 60000 clamps", "MS:99999999\r\n",
         [this] { return TheConsole.DoorSettings.MaximumTimeLimit == 60000; }},
        {"time limit 119 gives 120", "MS:119\r\n", [this] { return TheConsole.DoorSettings.MaximumTimeLimit == 120; }},
        {"a huge number is no undefined behaviour", "MS:1e999\r\nAC:1e999\r\n",
         [this] {
             return TheConsole.DoorSettings.MaximumTimeLimit == 60000 && TheConsole.DoorSettings.MinimumAccessLevel > 3e38f;
         }},
        {"macro trimmed", "F3:   hello there   \r\n", [this] { return TheConsole.DoorSettings.MacroKeys[3] == "hello there"; }},
        {"tab inside a value vanishes", "TS:a\tb\r\n", [this] { return TheConsole.DoorSettings.TopicSentence == "ab"; }},
        {"a key alone is ignored", "TS:\r\nTS:   \r\n", [this] { return TheConsole.DoorSettings.TopicSentence == "before"; }},
        {"last line of a key wins", "TT:1\r\nTT:2\r\n", [this] { return TheConsole.DoorSettings.TitleFont == 2; }},
        {"numbers read only ten characters", "AC:12345678901\r\n",
         [this] { return TheConsole.DoorSettings.MinimumAccessLevel == 1234567890.0f; }},
        {"texts are cut to their limits", "CL:" + std::string(200, 'c') + "\r\nSY:" + std::string(100, 's') + "\r\n",
         [this] {
             // The limits count the value alone, without the key: 200 characters after CL: leave
             // 127, and 100 after SY: leave 71.
             return TheConsole.DoorSettings.AutoCommandLine.size() == 127 &&
                    TheConsole.DoorSettings.ChatEntranceMessage.size() == 71;
         }},
        {"LF and CR line ends", "C1:4\nC2:5\rC3:6", [this] {
             // Either character ends a line by itself, and the last line, C3:6, counts though
             // nothing ends it.
             const auto& colours = TheConsole.DoorSettings.Colours;
             return colours[1] == 4 && colours[2] == 5 && colours[3] == 6;
         }},
        {"unknown keys and binary bytes", std::string("ZZ:1\r\n\x01\x02\xff\r\nC4:\x00" "7\r\n", 18),
         [this] { return TheConsole.DoorSettings.Colours[4] == 7; }},
        {"not numbers", "C5:0x10\r\nC6:inf\r\nDE:.5e\r\n", [this] {
             // Hexadecimal and inf are not understood and give 0, but a number with an unfinished
             // exponent keeps its leading part, so .5e gives 0.5.
             const DoorSettingsRecord& settings = TheConsole.DoorSettings;
             return settings.Colours[5] == 0 && settings.Colours[6] == 0 && settings.StartupDelay == 0.5f;
         }},
        {"C1:0 stays 0 after a reload", "C1:0\r\n", [this] { return TheConsole.DoorSettings.Colours[1] == 0; }},
    };
    for (const auto& c : cases) {
        // Without a fresh record, a value loaded by an earlier case could satisfy a later one.
        TheConsole.DoorSettings = DoorSettingsRecord{};
        // A non-empty topic tells a key that was ignored from one that set the topic to nothing.
        TheConsole.DoorSettings.TopicSentence = "before";
        Load(c.File);
        EXPECT_TRUE(c.Holds()) << c.Name;
    }
}

TEST_F(DoorSettingsTest, OnlyTheFirstHundredLinesAreRead) {
    std::string file;
    for (int i = 0; i < 100; ++i) file += "\r\n";
    file += "TT:2\r\n";
    Load(file);
    EXPECT_EQ(TheConsole.DoorSettings.TitleFont, 0);
    file.clear();
    for (int i = 0; i < 99; ++i) file += "XX:1\r\n";
    file += "TT:2\r\nTT:1\r\n";
    Load(file);
    EXPECT_EQ(TheConsole.DoorSettings.TitleFont, 2);
}

// A line of megabytes is cut to its setting, and the lines after it are read.
TEST_F(DoorSettingsTest, AFiveMegabyteLineIsTruncatedAndTheLinesAfterItAreRead) {
    std::string file = "TS:" + std::string(5'000'000, 'x') + "\r\n";
    // The first C1:3 is the second line of the file, within the hundred, so it must be reached
    // however long the line before it is.
    for (int i = 0; i < 100000; ++i) file += "C1:3\r\n";
    Load(file);
    EXPECT_EQ(TheConsole.DoorSettings.TopicSentence.size(), 69u);
    EXPECT_EQ(TheConsole.DoorSettings.Colours[1], 3);
}

// The loader draws nothing (start-up shows its message) and writes nothing.
TEST_F(DoorSettingsTest, ReadingWritesNothingAndDrawsNothing) {
    WriteFileBytes("BRIVELLE.CFG", "MS:600\r\nbinary\x01\r\n");
    Locate(4, 35);
    LoadDoorSettings(TheConsole);
    EXPECT_EQ(RowText(5), std::string(80, ' '));
    EXPECT_EQ(TheConsole.DoorSettings.MaximumTimeLimit, 600);
    EXPECT_EQ(ReadFileBytes("BRIVELLE.CFG"), "MS:600\r\nbinary\x01\r\n");
}

// Loading removes a file of no bytes, and a reload with no file leaves both disk and memory alone.
// The time limit stays 0 because neither call applies defaults.
TEST_F(DoorSettingsTest, AnEmptyFileIsDeletedAndAMissingOneNotCreated) {
    Load("");
    EXPECT_FALSE(FileExists("BRIVELLE.CFG"));
    ReloadConfigFromScreen(TheConsole);  // L on the configuration screen
    EXPECT_FALSE(FileExists("BRIVELLE.CFG"));
    EXPECT_EQ(TheConsole.DoorSettings.MaximumTimeLimit, 0);
}

TEST_F(DoorSettingsTest, TheNameIsMatchedIgnoringCase) {
    WriteFileBytes("brivelle.cfg", "TT:1\r\n");
    LoadDoorSettings(TheConsole);
    EXPECT_EQ(TheConsole.DoorSettings.TitleFont, 1);
    ApplySettingDefaults(TheConsole);
    // The save goes to the file found under its lower-case name; a second file in capitals would
    // leave two competing configurations. The time limit of 300 just filled in is a default, so no
    // MS line appears.
    SaveDoorSettings(TheConsole);
    EXPECT_EQ(ReadFileBytes("brivelle.cfg"), "TT:1\r\n");
    EXPECT_FALSE(FileExists("BRIVELLE.CFG"));
}

// The order in the file is fixed and does not follow the order of the assignments: the macro and
// topic come first, then the numbers, colour and font. Colours left at their defaults get no line.
TEST_F(DoorSettingsTest, SavingWritesNonDefaultSettingsInOrder) {
    ApplySettingDefaults(TheConsole);
    TheConsole.DoorSettings.MacroKeys[3] = "macro";
    TheConsole.DoorSettings.TopicSentence = "topic";
    TheConsole.DoorSettings.MinimumAccessLevel = 10;
    TheConsole.DoorSettings.StartupDelay = 5;
    TheConsole.DoorSettings.MaximumTimeLimit = 600;
    TheConsole.DoorSettings.Colours[3] = 12;
    TheConsole.DoorSettings.TitleFont = 1;
    SaveDoorSettings(TheConsole);
    EXPECT_EQ(ReadFileBytes("BRIVELLE.CFG"), "F3:macro\r\nTS:topic\r\nAC:10\r\nDE:5\r\nMS:600\r\nC3:12\r\nTT:1\r\n");
}

TEST_F(DoorSettingsTest, AnAllDefaultSaveIsEmptyAndTheNextStartDeletesIt) {
    ApplySettingDefaults(TheConsole);
    // The summary screen raises a missing delay to this value, so it counts as a default and must
    // not produce a DE line.
    TheConsole.DoorSettings.StartupDelay = 3;
    SaveDoorSettings(TheConsole);
    // A save with nothing to write still leaves a file, of zero length, which the next load then
    // deletes.
    EXPECT_TRUE(FileExists("BRIVELLE.CFG"));
    EXPECT_EQ(ReadFileBytes("BRIVELLE.CFG"), "");
    LoadDoorSettings(TheConsole);  // as start-up loads
    EXPECT_FALSE(FileExists("BRIVELLE.CFG"));
}

TEST_F(DoorSettingsTest, EverySettingSurvivesASaveAndAReload) {
    DoorSettingsRecord edited;
    edited.MinimumAccessLevel = 2000000000;
    // Element 0 has no key, as the keys run from C1 to C6, so it must equal the fresh record's 0
    // for the whole arrays to match.
    edited.Colours = {0, 1, 2, 3, 4, 5, 6};
    edited.StartupDelay = 10;
    // Each macro is filled with its own digit, so two macros swapped in the file would show up.
    for (int k = 1; k <= 9; ++k) edited.MacroKeys[static_cast<size_t>(k)] = std::string(70, static_cast<char>('0' + k));
    edited.MaximumTimeLimit = 60000;
    edited.ChatEntranceMessage = std::string(71, 'e');
    edited.TopicSentence = std::string(69, 't');
    edited.TitleFont = 2;
    // 5 characters and 122 more make 127, the longest command line the loader keeps.
    edited.AutoCommandLine = "/L /Q" + std::string(122, 'c');
    TheConsole.DoorSettings = edited;
    SaveDoorSettings(TheConsole);
    // Clears memory so that the values compared below can come only from the file.
    TheConsole.DoorSettings = DoorSettingsRecord{};
    ReloadConfigFromScreen(TheConsole);
    const DoorSettingsRecord& read = TheConsole.DoorSettings;
    EXPECT_EQ(read.MinimumAccessLevel, edited.MinimumAccessLevel);
    EXPECT_EQ(read.Colours, edited.Colours);
    EXPECT_EQ(read.StartupDelay, edited.StartupDelay);
    EXPECT_EQ(read.MacroKeys, edited.MacroKeys);
    EXPECT_EQ(read.MaximumTimeLimit, edited.MaximumTimeLimit);
    EXPECT_EQ(read.ChatEntranceMessage, edited.ChatEntranceMessage);
    EXPECT_EQ(read.TopicSentence, edited.TopicSentence);
    EXPECT_EQ(read.TitleFont, edited.TitleFont);
    EXPECT_EQ(read.AutoCommandLine, edited.AutoCommandLine);
}

TEST_F(DoorSettingsTest, AccessLevelsTheEditorAcceptsComeBackExactly) {
    // Typed into the ten-character field, they must read back from ten characters too.
    const char* typed[] = {"2000000000", "1234567890", "12345678",  "99999999",   "10000000", "1.23456E-5", "1.2345678", "123456.78", "1234567e9", "9e99999",
                           ".000012345", "0.5",        "-.9999999", "1999999999", "16777217", "33554431"};
    // NumberText would not do for these: it turns 12345678 into 1.234568E+07, whose first ten
    // characters, 1.234568E+, have lost the exponent. The saved text must be short enough and
    // still give back the same float.
    for (const char* text : typed) {
        float level = SingleValue(NumericValue(text));
        TheConsole.DoorSettings = DoorSettingsRecord{};
        TheConsole.DoorSettings.MinimumAccessLevel = level;
        SaveDoorSettings(TheConsole);
        std::string file = ReadFileBytes("BRIVELLE.CFG");
        if (level > 0) {
            // With no macro or text set, nothing is written ahead of the access level, so its key
            // opens the file.
            ASSERT_EQ(file.substr(0, 3), "AC:") << text;
            // The position of the line end less the 3 characters of the key is the length of the
            // number: a line end at 13 means ten characters.
            EXPECT_LE(file.find('\r') - 3, 10u) << file;
        }
        TheConsole.DoorSettings = DoorSettingsRecord{};
        ReloadConfigFromScreen(TheConsole);
        // A level that is not positive comes back as 0, as -.9999999 does; the others must match
        // exactly, with no tolerance.
        EXPECT_EQ(TheConsole.DoorSettings.MinimumAccessLevel, level > 0 ? level : 0) << text << " written as " << file;
    }
}

TEST_F(DoorSettingsTest, AFailedSaveLeavesTheOldFileAndReturnsTheReason) {
    WriteFileBytes("BRIVELLE.CFG", "MS:600\r\n");
    TheConsole.DoorSettings.TitleFont = 2;
    // Fails the write step as a full disk would. The save reports this in its result, and both the
    // edit in memory and the old bytes on disk must survive so that the sysop can try again.
    InjectFileFault(FileStep::Write, ENOSPC);
    ConfigSave save = SaveDoorSettings(TheConsole);
    EXPECT_FALSE(save.Result.Ok);
    EXPECT_EQ(DoorResultText(save.Result), "BRIVELLE.CFG: cannot write: No space left on device");
    EXPECT_EQ(TheConsole.DoorSettings.TitleFont, 2);
    EXPECT_EQ(ReadFileBytes("BRIVELLE.CFG"), "MS:600\r\n");
}

TEST_F(DoorSettingsTest, DefaultsFillTheTimeLimitAndColoursOutOfRange) {
    // Slot 1 holds 0, slot 2 is above 15 and slot 3 is negative, so they take their own defaults
    // 15, 11 and 9. The 7 and the 1 are in range and stay, and slot 0 is left alone.
    TheConsole.DoorSettings.Colours = {0, 0, 16, -1, 7, 15.5f, 1};
    ApplySettingDefaults(TheConsole);
    EXPECT_EQ(TheConsole.DoorSettings.MaximumTimeLimit, 300);
    std::array<float, 7> expected{0, 15, 11, 9, 7, 15, 1};
    EXPECT_EQ(TheConsole.DoorSettings.Colours, expected);
}

}  // namespace
