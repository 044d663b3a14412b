#include "viewer/viewer_held_lines.h"

#include <algorithm>

#include "platform/text_screen.h"
#include "viewer/text_viewer.h"
#include "textscan/line_end.h"
#include "textscan/mark_counts.h"

void StartHeldLines(int area_rows) {
    HeldLines& held = Viewer.Held;
    held.Lines.assign(static_cast<size_t>(std::max(area_rows, 1) + 1), ShownLine{});
    for (ShownLine& line : held.Lines) line.Text.reserve(KeptLineLength);
    held.Next = held.Count = 0;
    held.Dropped = 0;
    held.Pending = 0;
    held.PendingFrom = held.PendingTo = 0;
    held.Stops.assign(held.Lines.size(), 0);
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

// Only the last lines of the pending ones can still be held: just those are
// found, from the end, and the ring moves on as if all had passed through it.
void TakePendingLines() {
    HeldLines& held = Viewer.Held;
    if (held.Pending == 0) return;
    const int slots = Slots();
    const size_t shown = static_cast<size_t>(std::min<std::int64_t>(held.Pending, slots - 1));
    const bool before = held.Pending > static_cast<std::int64_t>(shown);  // a pending line before the shown ones
    size_t* stops = held.Stops.data();
    size_t found = LastMarks(Viewer.Reading.Marks.Stops.data(), held.PendingFrom, held.PendingTo, shown + before, stops);
    const char* data = Viewer.Reading.Data;
    const size_t from = held.PendingFrom;
    std::int64_t total = held.Count + held.Pending;
    held.Next = static_cast<int>((held.Next + held.Pending) % slots);
    held.Count = static_cast<int>(std::min<std::int64_t>(total, slots - 1));
    held.Dropped += total - held.Count;
    held.Pending = 0;
    held.PendingFrom = held.PendingTo;
    for (size_t i = 0; i < shown && i < found; ++i) {  // the newest first
        size_t stop = stops[i];
        size_t start = i + 1 < found ? stops[i + 1] + LineEndLength(data + stops[i + 1]) : from;
        // Where it lies, its colour, whether it holds the keyword.
        ShownLine& shown = Held(held.Count - 1 - static_cast<int>(i));
        BorrowLineText(shown, data + start, stop - start);
        JudgeLine(shown, Viewer.Reading.Search);
    }
}

ShownLine& LastHeldLine() {
    TakePendingLines();
    return Held(Viewer.Held.Count - 1);
}

ShownLine& NextHeldSlot() {
    TakePendingLines();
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
    TakePendingLines();
    for (int i = 0; i < Viewer.Held.Count; ++i) OwnLineText(Held(i));
}

// A work area full of lines printed after the dropped ones leaves the area as
// the dropped ones would have: so they only move the cursor down, or to the
// last row when they would have scrolled.
void FlushHeldLines() {
    TakePendingLines();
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
    for (int i = 0; i < held.Count; ++i) PrintShownLine(Held(i), Viewer.Reading.Search);
    held.Count = 0;
    held.Dropped = 0;
}
