/*
 * Feeds scripted keys to the number and colour editors and checks what they store and draw. The
 * single-number editors run from a table: each case starts from reset state and default settings,
 * gets a marker in its setting, and is judged by outcome and stored value together. The colour
 * tests also look at the screen, to see which parts are drawn again after a change.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "config/config_fixture.h"
#include "config/setting_editors.h"
#include "shell/console.h"
#include "shell/console_settings.h"

namespace {

// No accepted case stores 77, so an editor that returned without storing fails its case, as does a
// refusal that stored something.
constexpr float Untouched = 77;

struct NumberCase {
    const char* Name;
    void (*Editor)(Console&);
    float* Setting;
    const char* Keys;  // fields as long as the limit end without Enter
    bool Accepted;
    float Stored;
};

void CheckNumberCases(std::optional<SimulatedPlatform>& simulated, Console& console, const NumberCase* begin,
                      const NumberCase* end) {
    for (const NumberCase* c = begin; c != end; ++c) {
        ResetProgramState(simulated, console);
        // The marker has to follow the defaults, which would overwrite it.
        ApplySettingDefaults(console);
        *c->Setting = Untouched;
        ScriptKeys(c->Keys);
        RunOutcome outcome = RunScreen(console, c->Editor);
        EXPECT_EQ(outcome.Returned, c->Accepted) << c->Name;
        // After a refusal the editor prompts again, and with the script used up it can only wait
        // there.
        EXPECT_EQ(outcome.WaitingForKey, !c->Accepted) << c->Name;
        EXPECT_EQ(*c->Setting, c->Accepted ? c->Stored : Untouched) << c->Name;
        // Once the answer is blanked, row 3 trims to its label; a space follows and then the input
        // box, hence the plus 2.
        if (!c->Accepted) {
            // Asked again on a blanked row, without a word.
            EXPECT_EQ(BackgroundAt(3, static_cast<int>(TrimmedRow(3).size()) + 2), 1) << c->Name;
            EXPECT_EQ(TrimmedRow(24), "") << c->Name;
        }
    }
}

TEST_F(ConfigTest, AccessLevelDelayTimeLimitAndFontRanges) {
    DoorSettingsRecord& s = TheConsole.DoorSettings;
    // Enter alone takes the editor's default, while text that is no number counts as 0 and must
    // still pass the range check: for the delay, Enter stores 3 but x is refused. Floats near
    // 2,000,000,000 are 128 apart, so 2000000001 rounds to the limit itself, and only a check made
    // before narrowing can refuse it.
    const NumberCase cases[] = {
        {"access: the top of the range", AccessLevelEditor, &s.MinimumAccessLevel, "2000000000", true, 2e9f},
        {"access: one above it, though the float is the same", AccessLevelEditor, &s.MinimumAccessLevel,
         "2000000001", false, 0},
        {"access: empty gives 0", AccessLevelEditor, &s.MinimumAccessLevel, "\r", true, 0},
        {"access: a letter counts as 0", AccessLevelEditor, &s.MinimumAccessLevel, "x\r", true, 0},
        {"access: a fraction", AccessLevelEditor, &s.MinimumAccessLevel, "0.5\r", true, 0.5f},
        {"access: a small negative fraction", AccessLevelEditor, &s.MinimumAccessLevel, "-.5\r", true, -0.5f},
        {"access: -1 is refused", AccessLevelEditor, &s.MinimumAccessLevel, "-1\r", false, 0},
        {"access: an exponent", AccessLevelEditor, &s.MinimumAccessLevel, "2e9\r", true, 2e9f},
        {"delay: 2 refused", DelayEditor, &s.StartupDelay, "2\r", false, 0},
        {"delay: 3", DelayEditor, &s.StartupDelay, "3\r", true, 3},
        {"delay: 10", DelayEditor, &s.StartupDelay, "10", true, 10},
        {"delay: 11 refused", DelayEditor, &s.StartupDelay, "11", false, 0},
        {"delay: empty gives 3", DelayEditor, &s.StartupDelay, "\r", true, 3},
        {"delay: a letter is 0, refused", DelayEditor, &s.StartupDelay, "x\r", false, 0},
        {"time: 119 refused", TimeLimitEditor, &s.MaximumTimeLimit, "119\r", false, 0},
        {"time: 120", TimeLimitEditor, &s.MaximumTimeLimit, "120\r", true, 120},
        {"time: 60000", TimeLimitEditor, &s.MaximumTimeLimit, "60000", true, 60000},
        {"time: 60001 refused", TimeLimitEditor, &s.MaximumTimeLimit, "60001", false, 0},
        {"time: empty gives 300", TimeLimitEditor, &s.MaximumTimeLimit, "\r", true, 300},
        {"time: not a number is 0, refused", TimeLimitEditor, &s.MaximumTimeLimit, "abc\r", false, 0},
        {"time: the field holds five characters", TimeLimitEditor, &s.MaximumTimeLimit, "600000", true, 60000},
        {"font: 0", TitleFontEditor, &s.TitleFont, "0", true, 0},
        {"font: 2", TitleFontEditor, &s.TitleFont, "2", true, 2},
        {"font: 3 refused", TitleFontEditor, &s.TitleFont, "3", false, 0},
        {"font: 9 refused", TitleFontEditor, &s.TitleFont, "9", false, 0},
        {"font: a letter counts as 0", TitleFontEditor, &s.TitleFont, "x", true, 0},
        {"font: empty gives 0", TitleFontEditor, &s.TitleFont, "\r", true, 0},
    };
    CheckNumberCases(Simulated, TheConsole, std::begin(cases), std::end(cases));
}

TEST_F(ConfigTest, ARefusedAnswerIsNotStoredOnTheWayToAGoodOne) {
    // 1 and 0 are refused after Enter, 11 as soon as it fills the two-character field; only 7 is
    // stored.
    EXPECT_TRUE(RunEditor(DelayEditor, "1\r11" "0\r" "7\r").Returned);
    EXPECT_EQ(TheConsole.DoorSettings.StartupDelay, 7);
    // One key fills this field, so 5, 3 and 9 are refused in turn before 1 is taken.
    EXPECT_TRUE(RunEditor(TitleFontEditor, "539" "1").Returned);
    EXPECT_EQ(TheConsole.DoorSettings.TitleFont, 1);
}

TEST_F(ConfigTest, ColourPromptsInOrderWithTheirRanges) {
    // First prompt: 16 and 0 refused, then 1; the rest 15, 7, 8, and the chat defaults.
    EXPECT_TRUE(RunEditor(ColourEditor, "16" "0\r" "1\r" "15" "7\r" "8\r" "\r\r").Returned);
    const float expected[] = {0, 1, 15, 7, 8, 15, 11};
    for (int i = 1; i <= 6; ++i) EXPECT_EQ(TheConsole.DoorSettings.Colours[static_cast<size_t>(i)], expected[i]) << i;

    // None of these is a chat default of 15 or 11, so Enter must bring the defaults back, not keep
    // the current values.
    TheConsole.DoorSettings.Colours = {0, 2, 3, 4, 5, 6, 7};
    EXPECT_TRUE(RunEditor(ColourEditor, "\r\r\r\r\r\r").Returned);
    for (size_t i = 1; i <= 6; ++i) EXPECT_EQ(TheConsole.DoorSettings.Colours[i], DefaultColours[i]);
}

TEST_F(ConfigTest, TheLineColoursAreStoredBeforeTheChatScreen) {
    // The script runs out after four answers, at the first chat prompt, so colours 1 to 4 must be
    // stored by then.
    EXPECT_TRUE(RunEditor(ColourEditor, "2\r3\r4\r5\r").WaitingForKey);
    EXPECT_EQ(TheConsole.DoorSettings.Colours[1], 2);
    EXPECT_EQ(TheConsole.DoorSettings.Colours[4], 5);
    EXPECT_EQ(TrimmedRow(3), "[Chat Colors] Local Text Color [15]:");
    EXPECT_TRUE(MatchesGoldenScreen("config_colours_chat"));
}

TEST_F(ConfigTest, TheChatDefaultsLineKeepsTheColourOfTheLastValidColour) {
    EXPECT_TRUE(RunEditor(ColourEditor, "\r\r\r\r").WaitingForKey);
    EXPECT_EQ(TrimmedRow(8), "Default Colors: 15, 11");
    // Each character is one column's colour, with f for 15; the line's text is 22 characters long.
    EXPECT_EQ(RowColours(8).substr(0, 22), std::string(22, 'f'));
    EXPECT_EQ(RowColours(6).substr(0, 38), std::string(38, '7'));  // the label before the numbers
    EXPECT_EQ(RowColours(6).substr(75, 2), "ff");                   // and the 15 itself
}

TEST_F(ConfigTest, AfterTheColourEditorTheWholeFrameTakesTheNewColours) {
    // 12, 14 and 13 fill their two-character fields and need no Enter, 5 does; the last two Enters
    // take the chat defaults.
    EXPECT_TRUE(RunConfig("C" "12" "14" "13" "5\r" "\r\r").WaitingForKey);
    // Back at the configuration screen's key wait, its menu bar drawn again.
    EXPECT_EQ(TrimmedRow(3), "[L]oad Saved Config   [S]ave Current Config and Return   [R]eturn without Saving");
    for (int row : {2, 4, 6, 23}) {
        EXPECT_EQ(ForegroundAt(row, 1), 12) << row;
        EXPECT_EQ(ForegroundAt(row, 2), 14) << row;
        EXPECT_EQ(ForegroundAt(row, 3), 13) << row;
        EXPECT_EQ(ForegroundAt(row, 80), 12) << row;
    }
    EXPECT_EQ(ForegroundAt(1, 51), 13);  // header dividers in mix 1 and mix 2
    EXPECT_EQ(ForegroundAt(1, 52), 5);
    EXPECT_EQ(ForegroundAt(3, 2), 14);   // the menu bar's hot keys
    EXPECT_EQ(ForegroundAt(5, 10), 14);  // and the summary's
    EXPECT_EQ(TrimmedRow(7), "[C]olors: [Line Colors] Endpoints:12   SubEnpoints:14   Mix 1:13   Mix 2:5");
}

TEST_F(ConfigTest, OtherEditorsRedrawOnlyTheConfigurationScreen) {
    TheConsole.DoorSettings.Colours[1] = 12;  // changed behind the frame's back
    EXPECT_TRUE(RunConfig("A\rD\r").WaitingForKey);
    // Rows 2 and 23 keep the 15 they were drawn with before the change; row 6 belongs to the
    // redrawn screen and turns 12.
    EXPECT_EQ(ForegroundAt(2, 1), 15);
    EXPECT_EQ(ForegroundAt(23, 1), 15);
    EXPECT_EQ(ForegroundAt(6, 1), 12);
}

}  // namespace
