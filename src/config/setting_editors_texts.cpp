// The chat entrance message and the topic sentence: help with examples, the
// current text, and one answer in which SAME keeps it.
#include <string>
#include <string_view>

#include "config/setting_editors.h"
#include "config/setting_editors_common.h"
#include "platform/text_screen.h"
#include "shell/frame.h"
#include "shell/console.h"
#include "shell/console_settings.h"
#include "toolkit/screen_primitives.h"

namespace {

// Below the rule: what is set now, with the SAME hint only when there is a text to keep.
void CurrentText(Console& console, std::string_view label, std::string_view hint, const std::string& text) {
    FrameRule(console);
    // FrameRule leaves its own colour set, so the label's colour has to be chosen after it.
    SetForeground(7);
    PrintText(label);
    if (!text.empty()) PrintText(hint);
    PrintLineEnd();
    SetForeground(13);
    // "None." is for display; the setting itself stays empty.
    PrintText(text.empty() ? "None." : text);
    PrintLineEnd();
}

// SAME is not looked for here: the typed word goes to the setting's rule like any other answer.
// Esc and an accepted answer both end the editor, so the result is dropped.
void AskText(Console& console, const char* key, std::string_view prompt) { AskSetting(console, Setting(key), prompt); }

}  // namespace

// The screen is built downward from row 5: explanation, examples, current message. PrintHelpLines
// picks no row of its own, so each block starts where the one before it left the cursor and the
// calls must stay in this order.
void EntranceMessageEditor(Console& console) {
    ClearWorkArea(console);
    Locate(5, 1);
    SetForeground(7);
    PrintHelpLines({
        "This message will be displayed when you enter chat (ALT-C).  If this is",
        "lefted blank Brivelle will default to the normal message: \"SysOp Breaking",
        "in for Chat...\"",
        "",
        "Example SysOp Messages:",
    });
    // A second call, because the column holds for a whole call: column 3 sets the examples in from
    // the explanation, which starts at column 1.
    PrintHelpLines({
        "OH-NO!!..The SysOp entered Chat!",
        "Your favorite SysOp is here.",
        ">> ERROR LEVEL 5 << ON LINE 1685 (Sysop Entered Chat!)",
        "Silence is heard as the Supreme SysOp enters.",
        "<BONK!> The SysOp enters chat face first.",
        "Press Any Key to do nothing.",
        "Sysop dropped to dos.  Please Wait.",
        "Verification Check.  Please Enter Your Birthdate (##/##/##)",
        "The SysOp's IBM Compatible computer wants to talk to you...",
        "Exiting Brivelle.  (Just to confuse some people)",
    }, 3);
    // Read from DoorSettings before the question is put, so the text shown is the one in force
    // while the user decides.
    CurrentText(console, "Current Entrance Message:", " (Type: SAME to Save Current Entrance Message)",
                console.DoorSettings.ChatEntranceMessage);
    AskText(console, "SY", "Sysop Chat Entrance Message");
}

// Takes the same course as EntranceMessageEditor. The key given to AskText and the field given to
// CurrentText are separate choices and must belong to the same setting, or the screen would show
// one text and change another.
void TopicEditor(Console& console) {
    ClearWorkArea(console);
    Locate(5, 1);
    SetForeground(7);
    PrintHelpLines({
        "The purpose of the topic sentence is to start a conversation among the users",
        "or just to display the current subject.   This will prevent some people from",
        "saying: \"What are we even talking about??\"  or  \"I am totally losted in this",
        "conversation.\"  The topic sentence is displayed on the same screen where the",
        "automessages are posted.  You do not have to have a topic sentence. ",
        "",
        "Example topic sentences:",
    });
    PrintHelpLines({
        "43% of all statistics are worthless.",
        "Is anyone coming to the system meet on friday night at the park?",
        "Should we RESET the adventure door: Fantasy Quest v6.66?",
        "Did anyone get past level 12 in The Game Master from File Area #2730?",
        "What's another word for Thesaurus?",
        "What should we add to this system to increase the daily usage?",
        "Anyone donating money for Brivelle will have their Access Raised.",
        "ATTENTION!!!: System shutting down due to lack of funding!!",
    }, 3);
    // Help length decides where this block falls: 7 explanation rows and 8 examples from row 5
    // fill rows 5 to 19.
    CurrentText(console, "Current Topic Sentence:", " (Type: SAME to Save Current Topic Sentence)",
                console.DoorSettings.TopicSentence);
    AskText(console, "TS", "Topic Sentence");
}
