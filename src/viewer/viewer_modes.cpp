/*
 * Turns key presses into changes of the viewer's pace and holds the display at the end of a page.
 * The functions share one ViewerPace, whose mode, label and remaining page lines decide whether
 * and how long the wait lasts.
 */
#include "viewer/viewer_modes.h"

#include <string>

#include "platform/clock.h"
#include "platform/keyboard.h"
#include "shell/frame.h"
#include "toolkit/screen_primitives.h"

namespace {

// A mode's own key switches it off again and pauses right after the line shown.
ModeKey ToggleMode(ViewerPace& pace, ViewMode mode, const char* label, bool refresh_on) {
    if (pace.Mode != mode) {
        pace.Mode = mode;
        pace.ModeLabel = label;
        return refresh_on ? ModeKey::Switched : ModeKey::Taken;
    }
    pace.Mode = ViewMode::Normal;
    pace.ModeLabel.clear();
    // With no page lines left, the next WaitAtPageEnd waits at once instead of finishing the page.
    pace.PageLinesLeft = 0;
    return ModeKey::Switched;
}

}  // namespace

ModeKey TakeModeKey(ViewerPace& pace, bool next_offered) {
    std::string key = ReadKey();
    if (key.empty()) return ModeKey::None;
    if (key == Key::Escape) return ModeKey::Escape;
    key = UpperCase(key);
    if (key == "N" && next_offered) return ToggleMode(pace, ViewMode::Next, " Next", true);
    if (key == "E") return ToggleMode(pace, ViewMode::End, " End", true);
    // Auto's label shows at the refresh after the next line.
    if (key == "A") return ToggleMode(pace, ViewMode::Auto, " Auto", false);
    // Other keys are used up without effect, including N when Next is not offered.
    return ModeKey::Taken;
}

void StopNextRun(ViewerPace& pace) {
    if (pace.Mode != ViewMode::Next) return;
    pace.Mode = ViewMode::Normal;
    pace.ModeLabel.clear();
}

void WaitAtPageEnd(const Console& console, ViewerPace& pace) {
    if (pace.PageLinesLeft >= 1) return;
    // Auto moves on after one second or at a key; otherwise only a key ends the wait.
    double deadline = pace.Mode == ViewMode::Auto ? ElapsedSeconds() + 1 : NoDeadline;
    while (!KeyPending() && ElapsedSeconds() < deadline) AwaitEvent(deadline);
    pace.PageLinesLeft = LastScreenRowThatFits(console) - 8;
}
