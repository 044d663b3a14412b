// The nine macro keys: the list is shown again after every change, until
// macro number 0 (or anything that is not a digit) ends the editor.
#include <optional>
#include <string>

#include "config/setting_editors.h"
#include "config/setting_editors_common.h"
#include "doortext/numeric_value.h"
#include "platform/text_screen.h"
#include "shell/console.h"
#include "shell/console_settings.h"
#include "shell/frame.h"
#include "toolkit/screen_primitives.h"

namespace {

void DrawMacroScreen(Console& console) {
    ClearWorkArea(console);
    Locate(5, 1);
    SetForeground(7);
    PrintHelpLines({
        "These macros are for local use only.  These macros can be either used in",
        "writing AutoMessages more quickly or used while in ChatMode.",
        "Note: All spaces before and after the macros are cut off.",
        "",
        "Example Macros:",
    });
    PrintHelpLines({
        "Let's change the subject to...",
        "Brivelle is the best autoposter program ever.",
        "Don't ask me..I don't know.",
    }, 3);
    // The list keeps the colour the rule leaves set.
    FrameRule(console);
    for (int k = 1; k <= 9; ++k) {
        PrintText("F" + std::to_string(k) + " = " + console.DoorSettings.MacroKeys[static_cast<size_t>(k)]);
        PrintLineEnd();
    }
}

}  // namespace

void MacroEditor(Console& console) {
    for (;;) {
        DrawMacroScreen(console);
        std::optional<std::string> choice;
        double number = 0;
        do {
            choice = AskOnRow3(console, "Edit Macro Key (1-9) (0=Exit)", "0", 1);
            if (!choice) return;
            number = NumericValue(*choice);
        } while (!HoldsAsStored(number, [](double v) { return v > -1 && v < 10; }));
        if (number == 0) return;
        // The prompt ends with the digit as typed; the table's rule trims the text, as the help promises.
        if (!AskSetting(console, Setting("F" + std::to_string(RoundToWhole(number))), "Enter New String for F" + *choice))
            return;
    }
}
