// Passes the current ncurses size, the screen model and the kept rows to the rules in
// terminal_size; nothing is stored, so each call follows a resize.
#define NCURSES_WIDECHAR 1
#include "platform/terminal_shown.h"

#include <curses.h>

#include <algorithm>

#include "platform/terminal_size.h"
#include "platform/terminal_state.h"
#include "platform/text_screen.h"

bool TerminalTooSmall() { return TerminalSizeTooSmall(COLS, LINES); }

std::vector<int> ShownModelRowsNow() {
    const TextScreen& s = Screen();
    return ShownModelRows(s.Rows, LINES, Terminal().Kept, s.CursorRow);
}

int ShownTerminalRows() { return std::min(LINES, Screen().Rows); }
