#include "viewer/viewer_held_lines.h"

#include <algorithm>

#include "platform/text_screen.h"
#include "viewer/text_viewer.h"

void StartHeldLines(int area_rows) {
    HeldLines& held = Viewer.Held;
    held.Lines.assign(static_cast<size_t>(std::max(area_rows, 1) + 1), ShownLine{});
    for (ShownLine& line : held.Lines) line.Text.reserve(KeptLineLength);
    held.Next = held.Count = 0;
    held.Dropped = 0;
}

namespace {

int Slots() { return static_cast<int>(Viewer.Held.Lines.size()); }

// The i-th held line, oldest first.
ShownLine& Held(int i) {
    const HeldLines& held = Viewer.Held;
    int index = held.Next - held.Count + i;
    if (index < 0) index += Slots();
    return Viewer.Held.Lines[static_cast<size_t>(index)];
}

}  // namespace

ShownLine& NextHeldSlot() {
    ShownLine& slot = Viewer.Held.Lines[static_cast<size_t>(Viewer.Held.Next)];
    slot.Borrowed = nullptr;
    return slot;
}

void KeepHeldLine() {
    HeldLines& held = Viewer.Held;
    if (++held.Next == Slots()) held.Next = 0;
    if (held.Count < Slots() - 1) {
        ++held.Count;
    } else {
        ++held.Dropped;
    }
}

void OwnHeldLines() {
    for (int i = 0; i < Viewer.Held.Count; ++i) OwnLineText(Held(i));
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
    for (int i = 0; i < held.Count; ++i) PrintShownLine(Held(i));
    held.Count = 0;
    held.Dropped = 0;
}
