#include "viewer/viewer_buffered_lines.h"

#include <algorithm>

#include "platform/text_screen.h"
#include "textscan/line_end.h"
#include "textscan/mark_counts.h"

void StartBufferedLines(BufferedLines& buffered, const ViewerReading& reading, int area_rows) {
    buffered.Reading = &reading;
    buffered.Lines.assign(static_cast<size_t>(std::max(area_rows, 1) + 1), ShownLine{});
    for (ShownLine& line : buffered.Lines) line.Text.reserve(LineLengthLimit);
    buffered.Next = buffered.Count = 0;
    buffered.Dropped = 0;
    buffered.Pending = 0;
    buffered.PendingFrom = buffered.PendingTo = 0;
    buffered.Stops.assign(buffered.Lines.size(), 0);
}

namespace {

int Slots(const BufferedLines& buffered) { return static_cast<int>(buffered.Lines.size()); }

// The i-th buffered line, oldest first.
ShownLine& BufferedAt(BufferedLines& buffered, int i) {
    int index = buffered.Next - buffered.Count + i;
    if (index < 0) index += Slots(buffered);
    return buffered.Lines[static_cast<size_t>(index)];
}

}  // namespace

// Only the last lines of the pending ones can still be buffered: just those are
// found, from the end, and the ring moves on as if all had passed through it.
void TakePendingLines(BufferedLines& buffered) {
    if (buffered.Pending == 0) return;
    const int slots = Slots(buffered);
    const size_t shown = static_cast<size_t>(std::min<std::int64_t>(buffered.Pending, slots - 1));
    const bool before = buffered.Pending > static_cast<std::int64_t>(shown);  // a pending line before the shown ones
    size_t* stops = buffered.Stops.data();
    size_t found = LastMarks(buffered.Reading->Marks.Stops.data(), buffered.PendingFrom, buffered.PendingTo, shown + before, stops);
    const char* data = buffered.Reading->Data;
    const size_t from = buffered.PendingFrom;
    std::int64_t total = buffered.Count + buffered.Pending;
    buffered.Next = static_cast<int>((buffered.Next + buffered.Pending) % slots);
    buffered.Count = static_cast<int>(std::min<std::int64_t>(total, slots - 1));
    buffered.Dropped += total - buffered.Count;
    buffered.Pending = 0;
    buffered.PendingFrom = buffered.PendingTo;
    for (size_t i = 0; i < shown && i < found; ++i) {  // the newest first
        size_t stop = stops[i];
        size_t start = i + 1 < found ? stops[i + 1] + LineEndLength(data + stops[i + 1]) : from;
        // Where it lies, its colour, whether it holds the keyword.
        ShownLine& line = BufferedAt(buffered, buffered.Count - 1 - static_cast<int>(i));
        BorrowLineText(line, data + start, stop - start);
        JudgeLine(line, buffered.Reading->Search);
    }
}

ShownLine& LastBufferedLine(BufferedLines& buffered) {
    TakePendingLines(buffered);
    return BufferedAt(buffered, buffered.Count - 1);
}

ShownLine& NextBufferedSlot(BufferedLines& buffered) {
    TakePendingLines(buffered);
    ShownLine& slot = buffered.Lines[static_cast<size_t>(buffered.Next)];
    slot.Borrowed = nullptr;
    return slot;
}

void StoreBufferedLine(BufferedLines& buffered) {
    if (++buffered.Next == Slots(buffered)) buffered.Next = 0;
    if (buffered.Count < Slots(buffered) - 1) {
        ++buffered.Count;
    } else {
        ++buffered.Dropped;
    }
}

void OwnBufferedLines(BufferedLines& buffered) {
    TakePendingLines(buffered);
    for (int i = 0; i < buffered.Count; ++i) OwnLineText(BufferedAt(buffered, i));
}

// A work area full of lines printed after the dropped ones leaves the area as
// the dropped ones would have: so they only move the cursor down, or to the
// last row when they would have scrolled.
void FlushBufferedLines(BufferedLines& buffered) {
    TakePendingLines(buffered);
    if (buffered.Count == 0) return;
    if (buffered.Dropped > 0) {
        int room = Screen().BandBottom - CursorRow();
        if (buffered.Dropped >= room) {
            Locate(Screen().BandBottom, 1);
        } else {
            for (long long i = 0; i < buffered.Dropped; ++i) PrintLineEnd();
        }
    }
    for (int i = 0; i < buffered.Count; ++i) PrintShownLine(BufferedAt(buffered, i), buffered.Reading->Search);
    buffered.Count = 0;
    buffered.Dropped = 0;
}
