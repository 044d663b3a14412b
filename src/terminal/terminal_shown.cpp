// Applies the rules of terminal_size.h to the terminal's size as curses holds it in LINES and
// COLS, and to the model's rows and cursor.
#define NCURSES_WIDECHAR 1
#include "terminal/terminal_shown.h"

#include <curses.h>

#include <algorithm>

#include "platform/text_screen.h"
#include "terminal/terminal_size.h"
#include "terminal/terminal_state.h"

bool TerminalTooSmall() { return TerminalSizeTooSmall(COLS, LINES); }

std::vector<int> VisibleModelRowsNow() {
    const TextScreen& s = Screen();
    return VisibleModelRows(s.Rows, LINES, Terminal().Pinned, s.CursorRow);
}

int ModelRowsThatFit() { return std::min(LINES, Screen().Rows); }
