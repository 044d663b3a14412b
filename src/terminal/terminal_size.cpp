/*
 * Works out from plain numbers which model rows a terminal can show and how the size notice is
 * wrapped. It keeps no state and makes no curses calls; the caller passes in the sizes.
 */
#include "terminal/terminal_size.h"

#include <algorithm>
#include <sstream>

#include "platform/text_screen.h"

bool TerminalSizeTooSmall(int width, int height) { return width < LeastTerminalColumns || height < LeastTerminalRows; }

std::vector<std::string> SizeNoticeLines(int width, int height) {
    std::string text = "bvconfig needs a terminal of at least " + std::to_string(LeastTerminalColumns) + "x" +
                       std::to_string(LeastTerminalRows) + " (now " + std::to_string(width) + "x" +
                       std::to_string(height) + ")";
    // At least 1, so that a width of 0 or less still gives a usable line length.
    size_t line_length = static_cast<size_t>(std::max(width, 1));
    std::vector<std::string> lines;
    std::istringstream words(text);
    for (std::string word; words >> word;) {
        if (!lines.empty() && lines.back().size() + 1 + word.size() <= line_length) {
            lines.back() += " " + word;
        } else {
            lines.push_back(word.substr(0, line_length));
        }
    }
    size_t most = static_cast<size_t>(std::max(height, 1));
    if (lines.size() > most) lines.resize(most);
    return lines;
}

std::vector<int> VisibleModelRows(int model_rows, int terminal_rows, PinnedRows pinned, int cursor_row) {
    std::vector<int> shown;
    if (terminal_rows >= model_rows) {
        for (int row = 1; row <= model_rows; ++row) shown.push_back(row);
        return shown;
    }
    int rows = std::max(terminal_rows, 0);
    // The top rows are served first: with 3 rows and pins of 2 and 2, the top keeps 2, the bottom
    // 1 and the middle none.
    int top = std::clamp(pinned.Top, 0, rows);
    int bottom = std::clamp(pinned.Bottom, 0, rows - top);
    int middle = rows - top - bottom;
    // The middle is model rows top + 1 to model_rows - bottom; its window starts
    // at its first row unless the cursor lies below the window.
    int first = top + 1;
    // With 25 model rows, 20 terminal rows and pins of 2 and 1, the middle has 17 rows, 3 to 19. A
    // cursor on row 22 moves them to 6 to 22.
    if (cursor_row > top + middle && cursor_row <= model_rows - bottom) first = cursor_row - middle + 1;
    for (int row = 1; row <= top; ++row) shown.push_back(row);
    for (int row = first; row < first + middle; ++row) shown.push_back(row);
    for (int row = model_rows - bottom + 1; row <= model_rows; ++row) shown.push_back(row);
    return shown;
}
