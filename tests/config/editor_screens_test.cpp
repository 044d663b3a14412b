// Each editor's help screen as the operator sees it at the first prompt.
#include <gtest/gtest.h>

#include "config/config_fixture.h"
#include "shell/shared_settings.h"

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
        ResetProgramState(Start);
        DrawStartingFrame();
        // Texts are set so the screens that show them show their SAME hint.
        DoorSettings.ChatEntranceMessage = "The SysOp is here.";
        DoorSettings.TopicSentence = "What's another word for Thesaurus?";
        DoorSettings.MacroKeys[2] = "Let's change the subject to...";
        DoorSettings.AutoCommandLine = "/LOCAL";
        EXPECT_TRUE(RunConfig(screen.Keys).WaitingForKey) << screen.Golden;
        EXPECT_TRUE(MatchesGoldenScreen(screen.Golden));
    }
}

}  // namespace
