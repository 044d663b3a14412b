// Next and End run through a file without pausing: their lines are held back
// and written to the screen only when someone can look at it (a paint, a wait,
// a key, a status refresh, the end), so a run through a large file costs the
// screen no more than the last work area full of lines. Only the last lines of
// a run can still be in view, so only they are kept, and a held line stays in
// the read buffer until the buffer is read into again.
#pragma once
#include "viewer/viewer_line.h"

// Room for a work area full of lines and the one being read, made once per viewing.
void StartHeldLines(int area_rows);
// Makes the pending lines held lines of their own, as if each had been kept in its turn.
void TakePendingLines();
// The newest held line.
ShownLine& LastHeldLine();
// Where the next line is read to.
ShownLine& NextHeldSlot();
// The line read into NextHeldSlot is held; the oldest gives way when all are taken.
void KeepHeldLine();
// Copies the held lines that are still in the read buffer into their own Text.
void OwnHeldLines();
// Writes the held lines as if each had been printed in its turn.
void FlushHeldLines();
