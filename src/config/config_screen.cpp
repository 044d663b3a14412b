#include "config/config_screen.h"

#include <string>

#include "config/config_follow.h"
#include "config/config_save.h"
#include "config/config_screen_summary.h"
#include "config/setting_editors.h"
#include "platform/keyboard.h"
#include "platform/text_screen.h"
#include "shell/door_file_status.h"
#include "shell/frame.h"
#include "shell/console.h"
#include "shell/console_settings.h"
#include "toolkit/menu_bar.h"

namespace {

constexpr const char* ConfigMenuItems =
    "[L]oad Saved Config   [S]ave Current Config and Return   [R]eturn without Saving";

// The summary shows a delay below 3 as 3, and the settings hold it so from then on.
void DrawSummary(Console& console) {
    RaiseDelayForShow(console);
    DrawConfigSummary(console);
}

void DrawConfigScreen(Console& console) {
    ForgetConfigFilePoll(console);
    Locate(3, 1);
    MenuBar(ConfigMenuItems, LineColour(console, 2), 0);
    ClearWorkArea(console);
    DrawSummary(console);
}

// The editor behind a summary key, or none for a key that means nothing here.
using Editor = void (*)(Console&);
Editor EditorFor(const std::string& key) {
    if (key.size() != 1) return nullptr;
    switch (key[0]) {
        case 'A': return AccessLevelEditor;
        case 'C': return ColourEditor;
        case 'D': return DelayEditor;
        case 'E': return EntranceMessageEditor;
        case 'F': return TitleFontEditor;
        case 'K': return MacroEditor;
        case 'M': return TimeLimitEditor;
        case 'T': return TopicEditor;
        case 'U': return CommandLineEditor;
        default: return nullptr;
    }
}

}  // namespace

void ConfigScreen(Console& console) {
    std::string key;
    for (;;) {
        DrawConfigScreen(console);
        Editor editor = nullptr;
        while (editor == nullptr) {
            WaitMenuKey(console, key, [&console] { PollConfigFile(console); });
            if (key == "R" || key == Key::Escape) {
                ClearDoorStatus(console);  // a failed save's or load's text is no news any more
                ClearWorkArea(console);
                return;
            }
            if (key == "S") {
                // A save that cannot be made keeps the screen and every edit; S may be pressed again.
                if (!SaveConfigFromScreen(console)) {
                    ConfigFileNoticeCovered(console);
                    continue;
                }
                ClearWorkArea(console);
                return;
            }
            if (key == "L") {
                // The file laid over memory; the defaults are not applied again.
                ReloadConfigFromScreen(console);
                ConfigFileNoticeCovered(console);
                ClearWorkArea(console);
                DrawSummary(console);
                continue;
            }
            editor = EditorFor(key);
        }
        // The colour editor redraws the whole frame itself before coming back.
        editor(console);
    }
}
