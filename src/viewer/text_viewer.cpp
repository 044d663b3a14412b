#include "viewer/text_viewer.h"

#include <sys/stat.h>

#include <string>

#include "platform/clock.h"
#include "platform/files.h"
#include "platform/text_screen.h"
#include "shell/frame.h"
#include "shell/shared_state.h"
#include "toolkit/field_editor.h"
#include "toolkit/menu_bar.h"
#include "toolkit/screen_primitives.h"
#include "viewer/viewer_held_lines.h"
#include "viewer/viewer_line.h"
#include "viewer/viewer_modes.h"
#include "viewer/viewer_status.h"

ViewerState Viewer;

namespace {

constexpr size_t LongestFileName = 255;
// Often enough that every frame the terminal paints shows the lines of its moment.
constexpr double HeldLinesInterval = 0.01;
constexpr std::uint64_t RunOnClockBytes = 64 * 1024;

// Only a regular file that holds something is shown: a directory, a FIFO or a
// device is never opened for reading, so nothing can block.
bool OpenViewedFile(const std::string& name) {
    std::string path = DoorFilePath(name);
    FileProbe probe = ProbeFile(path);
    if (!probe.Exists || !probe.Regular || probe.Length <= 0) return false;
    if (OpenLineReader(Viewer.File, path) != 0) return false;
    struct stat info {};
    if (fstat(Viewer.File.Descriptor, &info) != 0 || info.st_size <= 0) {
        CloseLineReader(Viewer.File);
        return false;
    }
    Viewer.FileLength = info.st_size;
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
    Viewer.Keyword = CleanedText(UpperCase(answer));
}

void DrawKeyMenu() {
    Locate(Shared.ScreenRows, 1);
    MenuBar("[A]uto  [E]nd", LineColour(2), 0);
    if (!Viewer.Keyword.empty()) MenuBar("  [N]ext", LineColour(2), 0);
}

void StartWorkArea() {
    ClearWorkArea();
    SetScrollBand(5, Shared.ScreenRows - 2);
    Viewer.PageLinesLeft = Shared.ScreenRows - 7;
    StartHeldLines(Shared.ScreenRows - 6);
}

bool RunsOn(ViewMode mode) { return mode == ViewMode::Next || mode == ViewMode::End; }

// Reading the clock costs as much as a short line: a run reads it every few
// lines, and after every long stretch of the file.
bool ClockDue() {
    ViewerState& v = Viewer;
    if (++v.LinesSinceClock < RunOnClockLines && v.File.Consumed - v.ConsumedAtClock < RunOnClockBytes) return false;
    v.LinesSinceClock = 0;
    v.ConsumedAtClock = v.File.Consumed;
    return true;
}

// Between two lines of a Next or End run: the held lines go out often enough for
// the terminal's frames, the status about once a second.
void BetweenRunOnLines() {
    ViewerState& v = Viewer;
    v.RefreshArmed = true;
    if (!ClockDue()) return;
    double now = ElapsedSeconds();
    if (now >= v.NextFlush) {
        FlushHeldLines();
        v.NextFlush = now + HeldLinesInterval;
    }
    if (now - v.LastRefresh >= 1) RefreshViewerStatus();
}

void ShowLines() {
    ViewerState& v = Viewer;
    ShownLine direct;
    direct.Text.reserve(KeptLineLength);
    for (;;) {
        bool held = RunsOn(v.Mode);
        ShownLine& shown = held ? NextHeldSlot() : direct;
        if (!ReadLine(v.File, shown.Text, KeptLineLength)) break;
        if (held) KeepHeldLine();
        ++v.LinesRead;
        TakeLine(shown);
        if (shown.Found && v.Mode == ViewMode::Next) {
            v.Mode = ViewMode::Normal;
            v.ModeLabel.clear();
        }
        if (RunsOn(v.Mode)) {
            BetweenRunOnLines();
        } else {
            if (held) {
                FlushHeldLines();
            } else {
                PrintShownLine(shown);
            }
            RefreshViewerStatus();
            --v.PageLinesLeft;
        }
        if (!TakeModeKey()) break;
        WaitAtPageEnd();
    }
    FlushHeldLines();
}

// Keys typed before the end are swallowed; one pressed in the last wait is left
// for the viewer menu.
void CloseViewing() {
    ColourText("[End of File]", 13, 13, 5, 5, 0);
    Viewer.RefreshArmed = false;
    RefreshViewerStatus();
    CloseLineReader(Viewer.File);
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

void ViewTextFile(std::string_view file_name) {
    CloseLineReader(Viewer.File);
    Viewer = ViewerState{};
    Viewer.FileName = std::string(file_name.substr(0, LongestFileName));
    if (!OpenViewedFile(Viewer.FileName)) {
        SetScrollBand(1, Shared.ScreenRows);
        ShowNotFound();
        return;
    }
    AskKeyword();
    DrawKeyMenu();
    DrawStatusTemplate();
    StartWorkArea();
    ShowLines();
    CloseViewing();
}
