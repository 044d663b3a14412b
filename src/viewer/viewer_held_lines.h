// Next and End run through a file without pausing: their lines are held back
// and written to the screen only when someone can look at it (a paint, a wait,
// a key, a status refresh, the end), so a run through a large file costs the
// screen no more than the last work area full of lines. Only the last lines of
// a run can still be in view, so only they are kept, and a held line stays in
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
struct HeldLines {
    const ViewerReading* Reading = nullptr;  // the buffer the pending lines lie in, and the keyword
    std::vector<ShownLine> Lines;
    int Next = 0;
    int Count = 0;
    std::int64_t Dropped = 0;  // lines run past since the last flush that are no longer held
    std::int64_t Pending = 0;
    size_t PendingFrom = 0, PendingTo = 0;
    std::vector<size_t> Stops;  // room to find the pending lines' ends, one per slot
};

// Room for a work area full of lines of `reading` and the one being read, made once per viewing.
void StartHeldLines(HeldLines& held, const ViewerReading& reading, int area_rows);
// The pending lines go on from `at`: those before it, if any, are made held lines first.
inline void ContinuePendingAt(HeldLines& held, size_t at);
// The pending lines, `count` in all, now end at `at`.
inline void PendingUpTo(HeldLines& held, std::int64_t count, size_t at) {
    held.Pending = count;
    held.PendingTo = at;
}
// Makes the pending lines held lines of their own, as if each had been kept in its turn.
void TakePendingLines(HeldLines& held);
// The newest held line.
ShownLine& LastHeldLine(HeldLines& held);
// Where the next line is read to.
ShownLine& NextHeldSlot(HeldLines& held);
// The line read into NextHeldSlot is held; the oldest gives way when all are taken.
void KeepHeldLine(HeldLines& held);
// Copies the held lines that are still in the read buffer into their own Text.
void OwnHeldLines(HeldLines& held);
// Writes the held lines as if each had been printed in its turn.
void FlushHeldLines(HeldLines& held);

inline void ContinuePendingAt(HeldLines& held, size_t at) {
    if (held.Pending > 0 && held.PendingTo != at) TakePendingLines(held);
    if (held.Pending == 0) held.PendingFrom = held.PendingTo = at;
}
