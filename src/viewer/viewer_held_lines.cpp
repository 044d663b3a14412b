#include "viewer/viewer_held_lines.h"

#include <algorithm>

#include "platform/text_screen.h"
#include "viewer/text_viewer.h"

void StartHeldLines(int area_rows) {
    HeldLines& held = Viewer.Held;
    held.Lines.assign(static_cast<size_t>(std::max(area_rows, 1) + 1), ShownLine{});
    for (ShownLine& line : held.Lines) line.Text.reserve(KeptLineLength);
    held.Count = held.Start = 0;
    held.Dropped = 0;
}

namespace {

int Slots() { return static_cast<int>(Viewer.Held.Lines.size()); }

ShownLine& Slot(int index) { return Viewer.Held.Lines[static_cast<size_t>(index % Slots())]; }

}  // namespace

ShownLine& NextHeldSlot() { return Slot(Viewer.Held.Start + Viewer.Held.Count); }

void KeepHeldLine() {
    HeldLines& held = Viewer.Held;
    if (held.Count < Slots() - 1) {
        ++held.Count;
        return;
    }
    held.Start = (held.Start + 1) % Slots();
    ++held.Dropped;
}

// A work area full of lines printed after the dropped ones leaves the area as
// the dropped ones would have: so they only move the cursor down, or to the
// last row when they would have scrolled.
void FlushHeldLines() {
    HeldLines& held = Viewer.Held;
    if (held.Count == 0) return;
    if (held.Dropped > 0) {
        int room = Screen().BandBottom - CursorRow();
        if (held.Dropped >= room) {
            Locate(Screen().BandBottom, 1);
        } else {
            for (long long i = 0; i < held.Dropped; ++i) PrintLineEnd();
        }
    }
    for (int i = 0; i < held.Count; ++i) PrintShownLine(Slot(held.Start + i));
    held.Count = held.Start = 0;
    held.Dropped = 0;
}
