/*
 * Runs the main menu as two nested loops: the outer one draws the bar and title, the inner one
 * waits for a key and hands control to the chosen screen until that returns.
 */
#include "app/main_menu.h"

#include <string>

#include "automsg/automessage_editor.h"
#include "config/config_screen.h"
#include "platform/text_screen.h"
#include "shell/door_file_status.h"
#include "shell/frame.h"
#include "shell/shared_settings.h"
#include "shell/shared_state.h"
#include "toolkit/menu_bar.h"
#include "toolkit/title_lettering.h"
#include "viewer/viewer_menu.h"

namespace {

// 64 characters, which MainMenu pads with 16 spaces to 80; a text longer than 80 would lose its
// end there.
constexpr const char* MainMenuItems = "[A]utoMessage Editor  [C]onfig Menu  [V]iew BV Files  [Q]uit BVC";

}  // namespace

void MainMenu() {
    ApplySettingDefaults();
    DrawFrame();
    for (;;) {
        Locate(3, 1);
        std::string bar = MainMenuItems;
        bar.resize(80, ' ');
        MenuBar(bar, LineColour(2), 1);
        DrawTitle(1, Shared.ScreenRows, SettingLineColours());
        for (;;) {
            WaitMenuKey(Shared.MenuWait.MenuKey);
            const std::string& key = Shared.MenuWait.MenuKey;
            if (key == "\x1b" || key == "Q") ExitProgram("EXIT");
            // What a screen said about a door file is old news once the next one opens.
            if (key == "A" || key == "C" || key == "V") ClearDoorStatus();
            if (key == "A") {
                AutoMessageEditor();
            } else if (key == "C") {
                ConfigScreen();
            } else if (key == "V") {
                ViewerMenu();
            } else {
                // An unlisted key waits again without redrawing anything.
                continue;
            }
            // Leaves only the key loop, so the bar and title are redrawn over what the screen
            // left, with the colours fetched afresh.
            break;
        }
    }
}
