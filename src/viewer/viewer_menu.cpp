#include "viewer/viewer_menu.h"

#include <string>

#include "door/door_file_search.h"
#include "doortext/codepage437.h"
#include "platform/keyboard.h"
#include "platform/text_screen.h"
#include "shell/frame.h"
#include "shell/console.h"
#include "toolkit/field_editor.h"
#include "toolkit/menu_bar.h"
#include "toolkit/screen_primitives.h"
#include "viewer/directory_listing.h"
#include "viewer/text_viewer.h"

namespace {

constexpr const char* ViewerMenuItems =
    "[A]utomessage Backlog  [S]ysop Messages  [O]ther Misc Text/Ascii Files  [R]eturn";
constexpr size_t LongestFileName = 255;

// The listing scrolls inside the work area, so its end stays in view.
void DrawViewerMenu(const Console& console) {
    ClearWorkArea(console);
    ClearToColumn(RightEdge(console));
    MenuBar(ViewerMenuItems, LineColour(console, 2), 0);
    SetScrollBand(5, console.ScreenRows - 2);
    Locate(5, 1);
    SetForeground(15);
    PrintDirectoryListing();
    SetScrollBand(1, console.ScreenRows);
}

// An empty answer views nothing. The name is typed in code page 437 (an é
// comes as its byte) and looked for in the file system's UTF-8.
std::string AskFileName(const Console& console) {
    ClearPromptRow(console);
    std::string answer;
    EditField("ASCII FileName.Ext", "", answer, static_cast<int>(LongestFileName), 0, FieldKeys::WithUpperHalf);
    return Cp437ToUtf8(answer);
}

}  // namespace

void ViewerMenu(Console& console) {
    std::string file_name;
    for (;;) {
        DrawViewerMenu(console);
        for (;;) {
            std::string key;
            WaitMenuKey(console, key);
            if (key == "R" || key == Key::Escape) {
                ClearWorkArea(console);
                return;
            }
            if (key == "A") {
                file_name = BacklogFileName;
            } else if (key == "S") {
                file_name = SysopMessagesFileName;
            } else if (key == "O") {
                std::string answer = AskFileName(console);
                if (answer.empty()) break;
                file_name = answer;
            } else {
                continue;
            }
            ViewTextFile(console, file_name);
            break;
        }
    }
}
