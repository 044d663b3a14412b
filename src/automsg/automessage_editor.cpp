#include "automsg/automessage_editor.h"

#include <string>

#include "automsg/automessage_commands.h"
#include "automsg/automessage_file.h"
#include "automsg/automessage_follow.h"
#include "automsg/made_up_posts.h"
#include "automsg/mass_kill.h"
#include "platform/keyboard.h"
#include "platform/text_screen.h"
#include "shell/frame.h"
#include "toolkit/menu_bar.h"

namespace {

constexpr const char* EditorMenu =
    "[A]dd  [D]elete One  [E]dit  [F]ake AutoMessage Generator  [M]ass Kill  [R]eturn";

constexpr unsigned char PostMark = 194;  // ┬
constexpr unsigned char TextMark = 192;  // └

void DrawPost(const Console& console, const AutoMessage& post, int number) {
    SetColours(13, 0);
    PrintText(std::to_string(number));
    SetForeground(4);
    PrintGlyph(PostMark);
    SetForeground(15);
    PrintText("Posted By");
    SetForeground(7);
    PrintText(": ");
    SetForeground(14);
    PrintText(post.Poster.substr(0, PosterShown));
    SetForeground(15);
    PrintText(" on ");
    SetForeground(10);
    ShowDate(console, post.Date, DateForm::Long);
    SetForeground(4);
    PrintText(" ");
    PrintGlyph(TextMark);
    SetForeground(11);
    PrintText(post.Text);
    PrintLineEnd();
}

// The status row's colour when the listing followed another program's change.
constexpr int FollowedColour = 10;

void ShowEditorListing(Console& console) {
    NoteListedFile(console.AutoMessages);
    ClearWorkArea(console);
    Locate(3, 1);
    MenuBar(EditorMenu, LineColour(console, 2), 0);
    Locate(5, 1);
    auto draw = [&console](const AutoMessage& post, int number) { DrawPost(console, post, number); };
    if (!LoadAutoMessages(console, draw)) {
        SetColours(7, 0);
        PrintText("No Posts.");
        PrintLineEnd();
    }
}

// While the editor waits for a command key, the listing follows the file:
// drawn again from it, the status row saying what changed. A command that has
// begun keeps the listing it began with.
void FollowListing(Console& console) {
    if (!ListedFileChanged(console.AutoMessages, console.Door, console.Watch)) return;
    const AutoMessageListing before = console.AutoMessages.List;
    ShowEditorListing(console);
    std::string change = ListingChangeText(before, console.AutoMessages.List);
    if (!change.empty()) ShowFileStatus(console, change, FollowedColour);
}

enum class EditorStep { Ignored, Relist, Leave };

using Command = void (*)(Console&);

// The command a key runs: D, E and M only while posts are listed.
Command CommandOf(const std::string& key, bool posts) {
    if (key == "A") return AddAutoMessage;
    if (key == "F") return FakeAutoMessageGenerator;
    if (!posts) return nullptr;
    if (key == "D") return DeleteAutoMessage;
    if (key == "E") return EditAutoMessage;
    if (key == "M") return MassKill;
    return nullptr;
}

EditorStep RunCommand(Console& console, const std::string& key) {
    bool leave = key == Key::Escape || key == "R";
    Command command = leave ? nullptr : CommandOf(key, console.AutoMessages.List.ShownCount > 0);
    if (!leave && !command) return EditorStep::Ignored;
    // The text of the last file operation stands until the next command.
    ClearFileStatus(console);
    if (leave) return EditorStep::Leave;
    command(console);
    return EditorStep::Relist;
}

}  // namespace

void AutoMessageEditor(Console& console) {
    std::string key;
    for (;;) {
        ShowEditorListing(console);
        EditorStep step = EditorStep::Ignored;
        while (step == EditorStep::Ignored) {
            WaitMenuKey(console, key, [&console] { FollowListing(console); });
            step = RunCommand(console, key);
        }
        if (step == EditorStep::Leave) {
            ClearWorkArea(console);
            return;
        }
    }
}
