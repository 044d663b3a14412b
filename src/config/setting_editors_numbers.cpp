// The access level and the start-up delay: a help text and one number each.
#include "config/setting_editors.h"
#include "config/setting_editors_common.h"
#include "platform/text_screen.h"
#include "shell/frame.h"

void AccessLevelEditor(Console& console) {
    ClearWorkArea(console);
    Locate(5, 1);
    SetForeground(7);
    PrintHelpLines({
        "The purpose of the Minimum Access Level is to prevent any unvalidated or any",
        "unwanted users posting on Brivelle. These people with access lower than the",
        "Minimum Access Level will be able to  view  the automessages but will not be",
        "able to post any automessages. This only affects Remote Users. Lowest access",
        "level must be from 0 to 2000000000.",
    });
    // The range in the prompt is built from the AC rule, while the "0 to 2000000000" in the help
    // above is plain text; a change of limits in the rule has to be repeated there.
    AskSetting(console, Setting("AC"), "Minimum Access Level to Post " + AcceptedRangeText(Setting("AC")));
}

void DelayEditor(Console& console) {
    ClearWorkArea(console);
    Locate(5, 1);
    SetForeground(7);
    PrintHelpLines({
        "The purpose of the  startup screen delay is to  give you time to view who is",
        "about to enter  Brivelle along with any other information.  This delay must",
        "be from 3 to 10 seconds.",
        "This setting can be changed using Brivelle Utilities.",
    });
    // As with the access level, the prompt follows the rule and the "3 to 10 seconds" of the help
    // does not, so the two must be kept in step by hand.
    AskSetting(console, Setting("DE"), "Delay on Startup to View User " + AcceptedRangeText(Setting("DE")));
}
