// Small readers of the screen model for assertions.
#pragma once
#include <string>

#include "platform/text_screen.h"

// Characters of columns first..last of a row (code page 437 bytes).
inline std::string TextAt(int row, int first, int last) {
    return RowText(row).substr(static_cast<size_t>(first - 1), static_cast<size_t>(last - first + 1));
}

// A row's text with trailing blanks removed.
inline std::string TrimmedRow(int row) {
    std::string text = RowText(row);
    size_t end = text.find_last_not_of(' ');
    return end == std::string::npos ? std::string() : text.substr(0, end + 1);
}

inline int ForegroundAt(int row, int column) { return CellAt(row, column).Foreground; }
inline int BackgroundAt(int row, int column) { return CellAt(row, column).Background; }

// One colour digit per cell (0-9, a-v), for a whole row at a glance.
inline std::string RowColours(int row) {
    static const char* const digits = "0123456789abcdefghijklmnopqrstuv";
    std::string out;
    for (int column = 1; column <= Screen().Columns; ++column) out += digits[CellAt(row, column).Foreground & 31];
    return out;
}
