// Each editor's help screen as the operator sees it at the first prompt.
#include <stdexcept>
#include <gtest/gtest.h>

#include "config/setting_editors_common.h"
#include "config/config_fixture.h"
#include "shell/console.h"
#include "shell/console_settings.h"

namespace {

TEST_F(ConfigTest, EditorHelpScreens) {
    const struct {
        const char* Golden;
        const char* Keys;
    } screens[] = {
        {"config_access_level", "A"},
        {"config_colours_lines", "C"},
        {"config_delay", "D"},
        {"config_entrance_message", "E"},
        {"config_title_font", "F"},
        {"config_macros", "K"},
        {"config_time_limit", "M"},
        {"config_topic", "T"},
        {"config_command_line", "U"},
    };
    for (const auto& screen : screens) {
        ResetProgramState(TheConsole, Start);
        DrawStartingFrame();
        // Texts are set so the screens that show them show their SAME hint.
        TheConsole.DoorSettings.ChatEntranceMessage = "The SysOp is here.";
        TheConsole.DoorSettings.TopicSentence = "What's another word for Thesaurus?";
        TheConsole.DoorSettings.MacroKeys[2] = "Let's change the subject to...";
        TheConsole.DoorSettings.AutoCommandLine = "/LOCAL";
        EXPECT_TRUE(RunConfig(screen.Keys).WaitingForKey) << screen.Golden;
        EXPECT_TRUE(MatchesGoldenScreen(screen.Golden));
    }
}

}  // namespace

namespace {

// The editors name their settings in code; a name the table lacks is refused
// at once instead of being followed as a null rule.
TEST(EditorSettingTest, OnlyASettingOfTheTableIsGiven) {
    EXPECT_EQ(std::string(Setting("MS").Key).substr(0, 2), "MS");
    EXPECT_EQ(std::string(Setting("MaximumTimeLimit").Key).substr(0, 2), "MS");
    EXPECT_THROW(Setting("ZZ"), std::logic_error);
    EXPECT_THROW(Setting(""), std::logic_error);
}

}  // namespace
