// Painting the model onto the terminal; for the terminal backend's files.
#pragma once

void StartPainting();           // after newterm: colours and glyphs
void NoteTerminalResized();     // re-reads the size; the next paint is full
void RepaintTerminalFully();    // ncurses took a new size itself (KEY_RESIZE)
void PaintTerminal();           // only when the model or the size changed
void RequestBell();             // thread-safe: rung at the next paint
void RingBellNow();             // main thread only
void PrintFinalScreen();        // after endwin, on the normal screen
