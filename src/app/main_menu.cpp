#include "app/main_menu.h"

#include <string>

#include "automsg/automessage_editor.h"
#include "config/config_screen.h"
#include "platform/text_screen.h"
#include "shell/door_file_status.h"
#include "shell/frame.h"
#include "shell/console.h"
#include "shell/console_settings.h"
#include "toolkit/menu_bar.h"
#include "toolkit/title_lettering.h"
#include "viewer/viewer_menu.h"

namespace {

// 64 characters, which MainMenu pads with 16 spaces to 80; a text longer than 80 would lose its
// end there.
constexpr const char* MainMenuItems = "[A]utoMessage Editor  [C]onfig Menu  [V]iew BV Files  [Q]uit BVC";

}  // namespace

void MainMenu(Console& console) {
    ApplySettingDefaults(console);
    DrawFrame(console);
    for (;;) {
        Locate(3, 1);
        std::string bar = MainMenuItems;
        bar.resize(80, ' ');
        MenuBar(bar, LineColour(console, 2), 1);
        DrawTitle(1, console.ScreenRows, SettingLineColours(console));
        for (;;) {
            WaitMenuKey(console, console.MenuWait.MenuKey);
            const std::string& key = console.MenuWait.MenuKey;
            if (key == "\x1b" || key == "Q") ExitProgram(console, "EXIT");
            // What a screen said about a door file is old news once the next one opens.
            if (key == "A" || key == "C" || key == "V") ClearDoorStatus(console);
            if (key == "A") {
                AutoMessageEditor(console);
            } else if (key == "C") {
                ConfigScreen(console);
            } else if (key == "V") {
                ViewerMenu(console);
            } else {
                continue;
            }
            break;
        }
    }
}
