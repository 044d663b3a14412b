#include "viewer/viewer_modes.h"

#include <string>

#include "platform/clock.h"
#include "platform/keyboard.h"
#include "shell/frame.h"
#include "shell/shared_state.h"
#include "toolkit/screen_primitives.h"
#include "viewer/text_viewer.h"
#include "viewer/viewer_held_lines.h"

namespace {

// A mode's own key switches it off again and pauses right after the line shown.
void ToggleMode(ViewMode mode, const char* label, bool refresh_on) {
    ViewerState& v = Viewer;
    if (v.Mode != mode) {
        v.Mode = mode;
        v.ModeLabel = label;
        if (refresh_on) RefreshViewerStatus();
        return;
    }
    v.Mode = ViewMode::Normal;
    v.ModeLabel.clear();
    v.PageLinesLeft = 0;
    RefreshViewerStatus();
}

}  // namespace

bool TakeModeKey() {
    std::string key = ReadKey();
    if (key.empty()) return true;
    FlushHeldLines();
    if (key == Key::Escape) return false;
    Viewer.RefreshArmed = false;
    key = UpperCase(key);
    if (key == "N" && !Viewer.Reading.Search.Text.empty()) {
        ToggleMode(ViewMode::Next, " Next", true);
    } else if (key == "E") {
        ToggleMode(ViewMode::End, " End", true);
    } else if (key == "A") {
        // Auto's label shows at the refresh after the next line.
        ToggleMode(ViewMode::Auto, " Auto", false);
    }
    return true;
}

void WaitAtPageEnd() {
    ViewerState& v = Viewer;
    if (v.PageLinesLeft >= 1) return;
    double deadline = v.Mode == ViewMode::Auto ? ElapsedSeconds() + 1 : NoDeadline;
    while (!KeyPending() && ElapsedSeconds() < deadline) AwaitEvent(deadline);
    v.PageLinesLeft = ShownScreenRowsLast() - 8;
}
