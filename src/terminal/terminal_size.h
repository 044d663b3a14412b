// What a terminal shorter than the model shows of it, and the notice shown on
// one too small (the least size is the screen model's, platform/text_screen.h).
#pragma once
#include <string>
#include <vector>

bool TerminalSizeTooSmall(int width, int height);

// The notice of a terminal of `width` x `height` that is too small, its words
// wrapped to lines of at most `width` (a longer word cut) and no more lines
// than `height`.
std::vector<std::string> SizeNoticeLines(int width, int height);

// Rows of the model that a terminal shorter than the model always shows: `Top`
// rows from the first and `Bottom` rows down to the last.
struct PinnedRows {
    int Top = 0;
    int Bottom = 0;
};

// The model row shown on each terminal row from the first. All of them when the
// terminal has the rows; else the pinned rows, and between them as many rows of
// the middle as fit: from its first, or down to the cursor's row when the
// cursor is below those (where the program last wrote).
std::vector<int> VisibleModelRows(int model_rows, int terminal_rows, PinnedRows pinned, int cursor_row);
