/*
 * Runs one viewing at a time, with its state in the single record Now. The file is opened first,
 * then the keyword is asked and the screen drawn, and ShowLines works through the lines before the
 * closing steps. The held lines keep a pointer to Now.Reading, so that member must stay in place
 * while a viewing runs.
 */
#include "viewer/text_viewer.h"

#include <string>

#include "platform/clock.h"
#include "platform/files.h"
#include "platform/text_screen.h"
#include "shell/frame.h"
#include "shell/shared_state.h"
#include "toolkit/field_editor.h"
#include "toolkit/menu_bar.h"
#include "toolkit/screen_primitives.h"
#include "viewer/text_viewer_testing.h"
#include "viewer/viewing.h"

namespace {

Viewing Now;

// A longer name is cut to this length before the lookup, not refused.
constexpr size_t LongestFileName = 255;

// Only a regular file that holds something is shown: a directory, a FIFO or a
// device is never opened for reading, so nothing can block.
bool OpenViewedFile(const std::string& name) {
    std::string path = DoorFilePath(name);
    FileProbe probe = ProbeFile(path);
    if (!probe.Exists || !probe.Regular || probe.Length <= 0) return false;
    if (!OpenReading(Now.Reading, path)) return false;
    StartStatus(Now.Status, Now.Reading);
    return true;
}

void ShowNotFound() {
    ClearPromptRow();
    ColourText(std::string(ViewerName) + " - [File NOT Found in Current Directory]", 13, 13, 5, 5, 0);
    Pause(3, 1);
}

void AskKeyword() {
    ClearPromptRow();
    std::string answer;
    EditField("Keyword Search", "", answer, 80, 0);
    Now.Reading.Search = PrepareKeywordSearch(CleanedText(UpperCase(answer)));
}

void DrawKeyMenu() {
    Locate(Shared.ScreenRows, 1);
    MenuBar("[A]uto  [E]nd", LineColour(2), 0);
    // Tests the prepared keyword, so AskKeyword has to run before the menu is drawn.
    if (!Now.Reading.Search.Text.empty()) MenuBar("  [N]ext", LineColour(2), 0);
}

void StartWorkArea() {
    ClearWorkArea();
    // With 25 rows the band is rows 5 to 23, which is 19 rows and matches the 25 - 6 passed to
    // StartHeldLines below; change both together.
    SetScrollBand(5, Shared.ScreenRows - 2);
    Now.Run.Pace.PageLinesLeft = ShownScreenRowsLast() - 7;
    StartHeldLines(Now.Held, Now.Reading, Shared.ScreenRows - 6);
}

// Keys typed before the end are swallowed; one pressed in the last wait is left
// for the viewer menu.
void CloseViewing() {
    ColourText("[End of File]", 13, 13, 5, 5, 0);
    FlushHeldLines(Now.Held);
    RefreshViewerStatus(Now.Status, Now.Run.Counts, Now.Reading, Now.Run.Pace.ModeLabel);
    // Held lines may still point into the read buffer, so they have to be flushed before the
    // reading is closed.
    CloseReading(Now.Reading);
    SetScrollBand(1, Shared.ScreenRows);
    Locate(Shared.ScreenRows, 1);
    ClearToColumn(RightEdge());
    Pause(0.7, 0);
    Locate(3, 64);
    ColourText(std::string(ViewerName) + " ", 13, 13, 5, 5, 0);
    Pause(59, 1);
    ClearPromptRow();
}

}  // namespace

const Viewing& CurrentViewing() { return Now; }

void ViewTextFile(std::string_view file_name) {
    // Closed before the assignment below replaces the record that CloseReading works on.
    CloseReading(Now.Reading);
    Now = Viewing{};
    if (!OpenViewedFile(std::string(file_name.substr(0, LongestFileName)))) {
        SetScrollBand(1, Shared.ScreenRows);
        ShowNotFound();
        return;
    }
    AskKeyword();
    DrawKeyMenu();
    DrawStatusTemplate();
    StartWorkArea();
    ShowLines(Now.Run, Now.Reading, Now.Held, Now.Status);
    CloseViewing();
}
