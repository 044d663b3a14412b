#include "viewer/viewer_held_lines.h"

#include <algorithm>

#include "platform/text_screen.h"
#include "textscan/line_end.h"
#include "textscan/mark_counts.h"

void StartHeldLines(HeldLines& held, const ViewerReading& reading, int area_rows) {
    held.Reading = &reading;
    held.Lines.assign(static_cast<size_t>(std::max(area_rows, 1) + 1), ShownLine{});
    for (ShownLine& line : held.Lines) line.Text.reserve(LineLengthLimit);
    held.Next = held.Count = 0;
    held.Dropped = 0;
    held.Pending = 0;
    held.PendingFrom = held.PendingTo = 0;
    held.Stops.assign(held.Lines.size(), 0);
}

namespace {

int Slots(const HeldLines& held) { return static_cast<int>(held.Lines.size()); }

// The i-th held line, oldest first.
ShownLine& Held(HeldLines& held, int i) {
    int index = held.Next - held.Count + i;
    if (index < 0) index += Slots(held);
    return held.Lines[static_cast<size_t>(index)];
}

}  // namespace

// Only the last lines of the pending ones can still be held: just those are
// found, from the end, and the ring moves on as if all had passed through it.
void TakePendingLines(HeldLines& held) {
    if (held.Pending == 0) return;
    const int slots = Slots(held);
    const size_t shown = static_cast<size_t>(std::min<std::int64_t>(held.Pending, slots - 1));
    const bool before = held.Pending > static_cast<std::int64_t>(shown);  // a pending line before the shown ones
    size_t* stops = held.Stops.data();
    size_t found = LastMarks(held.Reading->Marks.Stops.data(), held.PendingFrom, held.PendingTo, shown + before, stops);
    const char* data = held.Reading->Data;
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
        ShownLine& line = Held(held, held.Count - 1 - static_cast<int>(i));
        BorrowLineText(line, data + start, stop - start);
        JudgeLine(line, held.Reading->Search);
    }
}

ShownLine& LastHeldLine(HeldLines& held) {
    TakePendingLines(held);
    return Held(held, held.Count - 1);
}

ShownLine& NextHeldSlot(HeldLines& held) {
    TakePendingLines(held);
    ShownLine& slot = held.Lines[static_cast<size_t>(held.Next)];
    slot.Borrowed = nullptr;
    return slot;
}

void KeepHeldLine(HeldLines& held) {
    if (++held.Next == Slots(held)) held.Next = 0;
    if (held.Count < Slots(held) - 1) {
        ++held.Count;
    } else {
        ++held.Dropped;
    }
}

void OwnHeldLines(HeldLines& held) {
    TakePendingLines(held);
    for (int i = 0; i < held.Count; ++i) OwnLineText(Held(held, i));
}

// A work area full of lines printed after the dropped ones leaves the area as
// the dropped ones would have: so they only move the cursor down, or to the
// last row when they would have scrolled.
void FlushHeldLines(HeldLines& held) {
    TakePendingLines(held);
    if (held.Count == 0) return;
    if (held.Dropped > 0) {
        int room = Screen().BandBottom - CursorRow();
        if (held.Dropped >= room) {
            Locate(Screen().BandBottom, 1);
        } else {
            for (long long i = 0; i < held.Dropped; ++i) PrintLineEnd();
        }
    }
    for (int i = 0; i < held.Count; ++i) PrintShownLine(Held(held, i), held.Reading->Search);
    held.Count = 0;
    held.Dropped = 0;
}
