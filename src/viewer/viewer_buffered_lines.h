// Next and End run through a file without pausing: their lines are buffered
// and written to the screen only when someone can look at it (a paint, a wait,
// a key, a status refresh, the end), so a run through a large file costs the
// screen no more than the last work area full of lines. Only the last lines of
// a run can still be in view, so only they are held, and a buffered line stays in
// the read buffer until the buffer is read into again.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "viewer/viewer_line.h"
#include "viewer/viewer_reading.h"

// Lines of a Next or End run not yet written to the screen: the Count lines
// before Next, in a ring with one slot more than it holds: the line being read.
// After them come the Pending lines that lie whole in the read buffer between
// PendingFrom and PendingTo, known by their place alone until they are needed.
struct BufferedLines {
    const ViewerReading* Reading = nullptr;  // the buffer the pending lines lie in, and the keyword
    std::vector<ShownLine> Lines;
    int Next = 0;
    int Count = 0;
    std::int64_t Dropped = 0;  // lines run past since the last flush that are no longer buffered
    std::int64_t Pending = 0;
    size_t PendingFrom = 0, PendingTo = 0;
    std::vector<size_t> Stops;  // room to find the pending lines' ends, one per slot
};

// Room for a work area full of lines of `reading` and the one being read, made once per viewing.
void StartBufferedLines(BufferedLines& buffered, const ViewerReading& reading, int area_rows);
// The pending lines go on from `at`: those before it, if any, are made buffered lines first.
inline void ContinuePendingAt(BufferedLines& buffered, size_t at);
// The pending lines, `count` in all, now end at `at`.
inline void PendingUpTo(BufferedLines& buffered, std::int64_t count, size_t at) {
    buffered.Pending = count;
    buffered.PendingTo = at;
}
// Makes the pending lines buffered lines of their own, as if each had been buffered in its turn.
void TakePendingLines(BufferedLines& buffered);
// The newest buffered line.
ShownLine& LastBufferedLine(BufferedLines& buffered);
// Where the next line is read to.
ShownLine& NextBufferedSlot(BufferedLines& buffered);
// The line read into NextBufferedSlot is buffered; the oldest gives way when all are taken.
void StoreBufferedLine(BufferedLines& buffered);
// Copies the buffered lines that are still in the read buffer into their own Text.
void OwnBufferedLines(BufferedLines& buffered);
// Writes the buffered lines as if each had been printed in its turn.
void FlushBufferedLines(BufferedLines& buffered);

inline void ContinuePendingAt(BufferedLines& buffered, size_t at) {
    if (buffered.Pending > 0 && buffered.PendingTo != at) TakePendingLines(buffered);
    if (buffered.Pending == 0) buffered.PendingFrom = buffered.PendingTo = at;
}
