/*
 * Runs one viewing from a file name to a restored screen: it opens the file, asks for a keyword,
 * draws the menu and status rows, sets up the work area, hands over to ShowLines and then closes
 * up. One Viewing carries the reading, status, buffered lines and run state through these steps.
 * Its buffer points at its own reading, so the object must stay in place while in use.
 */
#include "viewer/text_viewer.h"

#include <string>

#include "platform/clock.h"
#include "platform/files.h"
#include "platform/text_screen.h"
#include "shell/frame.h"
#include "toolkit/field_editor.h"
#include "toolkit/menu_bar.h"
#include "toolkit/screen_primitives.h"
#include "viewer/text_viewer_testing.h"
#include "viewer/viewing.h"

namespace {

constexpr size_t LongestFileName = 255;

// Only a regular file that holds something is shown: a directory, a FIFO or a
// device is never opened for reading, so nothing can block.
bool OpenViewedFile(Viewing& now, const std::string& name) {
    std::string path = DoorFilePath(name);
    FileProbe probe = ProbeFile(path);
    // An empty file fails here as well, so it gets the same not-found message as a missing one.
    if (!probe.Exists || !probe.Regular || probe.Length <= 0) return false;
    if (!OpenReading(now.Reading, path)) return false;
    StartStatus(now.Status, now.Reading);
    return true;
}

void ShowNotFound(const Console& console) {
    ClearPromptRow(console);
    ColourText(std::string(ViewerName) + " - [File NOT Found in Current Directory]", 13, 13, 5, 5, 0);
    Pause(3, 1);
}

void AskKeyword(const Console& console, Viewing& now) {
    ClearPromptRow(console);
    std::string answer;
    EditField("Keyword Search", "", answer, 80, 0);
    now.Reading.Search = PrepareKeywordSearch(CleanedText(UpperCase(answer)));
}

void DrawKeyMenu(const Console& console, const Viewing& now) {
    Locate(console.ScreenRows, 1);
    MenuBar("[A]uto  [E]nd", LineColour(console, 2), 0);
    // Next is offered only when there is a keyword, so AskKeyword has to run before this menu is
    // drawn.
    if (!now.Reading.Search.Text.empty()) MenuBar("  [N]ext", LineColour(console, 2), 0);
}

void StartWorkArea(const Console& console, Viewing& now) {
    ClearWorkArea(console);
    SetScrollBand(5, console.ScreenRows - 2);
    now.Run.Pace.PageLinesLeft = LastScreenRowThatFits(console) - 7;
    // The band from row 5 to ScreenRows - 2 holds ScreenRows - 6 rows: on a 25-row screen, rows 5
    // to 23 are 19.
    StartBufferedLines(now.Buffered, now.Reading, console.ScreenRows - 6);
}

// Keys typed before the end are swallowed; one pressed in the last wait is left
// for the viewer menu.
void CloseViewing(const Console& console, Viewing& now) {
    ColourText("[End of File]", 13, 13, 5, 5, 0);
    FlushBufferedLines(now.Buffered);
    RefreshViewerStatus(now.Status, now.Run.Counts, now.Reading, now.Run.Pace.ModeLabel);
    // Closed only after the flush and the status refresh: buffered lines may still borrow their
    // bytes from the read buffer, and the refresh takes the reading too.
    CloseReading(now.Reading);
    SetScrollBand(1, console.ScreenRows);
    Locate(console.ScreenRows, 1);
    ClearToColumn(RightEdge(console));
    Pause(0.7, 0);
    Locate(3, 64);
    ColourText(std::string(ViewerName) + " ", 13, 13, 5, 5, 0);
    Pause(59, 1);
    ClearPromptRow(console);
}

}  // namespace

void ViewTextFile(const Console& console, std::string_view file_name) {
    Viewing viewing;
    ViewTextFile(console, viewing, file_name);
}

void ViewTextFile(const Console& console, Viewing& now, std::string_view file_name) {
    // The caller's object may still hold a reading from an earlier run; it is closed before the
    // reset below overwrites it.
    CloseReading(now.Reading);
    now = Viewing{};
    if (!OpenViewedFile(now, std::string(file_name.substr(0, LongestFileName)))) {
        SetScrollBand(1, console.ScreenRows);
        ShowNotFound(console);
        return;
    }
    AskKeyword(console, now);
    DrawKeyMenu(console, now);
    DrawStatusTemplate(console);
    StartWorkArea(console, now);
    ShowLines(console, now.Run, now.Reading, now.Buffered, now.Status);
    CloseViewing(console, now);
}
