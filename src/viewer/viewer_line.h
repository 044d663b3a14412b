// One line of the viewed file: counted, coloured and searched when it is read,
// printed on one row when it is shown.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "textscan/keyword.h"

// A line is read, shown and searched only this far.
inline constexpr size_t LineLengthLimit = 80;

// A line as it is to be shown, its counting and searching already done. Its
// bytes are either still in the read buffer (Borrowed, until the buffer is
// read into again) or copied into Text, which keeps its room from line to line.
struct ShownLine {
    std::string Text;  // at most LineLengthLimit bytes
    const char* Borrowed = nullptr;
    unsigned char BorrowedLength = 0;
    unsigned char Colour = 15;
    bool Found = false;  // holds the keyword: its occurrences are highlighted
};

inline std::string_view LineText(const ShownLine& shown) {
    return shown.Borrowed ? std::string_view(shown.Borrowed, shown.BorrowedLength) : std::string_view(shown.Text);
}

// The line where it lies in the read buffer, within the length limit.
inline void BorrowLineText(ShownLine& shown, const char* line, size_t length) {
    shown.Borrowed = line;
    shown.BorrowedLength = static_cast<unsigned char>(length < LineLengthLimit ? length : LineLengthLimit);
}

// Copies a line that is still in the read buffer into its own Text.
inline void OwnLineText(ShownLine& shown) {
    if (!shown.Borrowed) return;
    shown.Text.assign(shown.Borrowed, shown.BorrowedLength);
    shown.Borrowed = nullptr;
}

// 0 for a blank line (nothing, or only spaces), else the colour of the line:
// light cyan when its first non-blank character is a control or non-ASCII
// character other than a tab, else white.
int ColourOfText(const char* text, size_t length);
// The occurrences of the keyword in a line that holds it, as they are
// highlighted: left to right, never overlapping, form feeds and escapes as blanks.
std::int64_t CountLineOccurrences(const ShownLine& shown, const KeywordSearch& search);

// Takes the line's colour (light cyan when its first non-blank character is a
// control or non-ASCII character other than a tab, else white) and whether it
// holds the keyword; true when it is blank.
bool JudgeLine(ShownLine& shown, const KeywordSearch& search);
// The counters of the status line (T, R, B, M). Whole numbers: a 4-byte float
// stops counting at 16777216 lines.
struct LineCounts {
    std::int64_t Lines = 0;
    std::int64_t Text = 0;
    std::int64_t Blank = 0;
    std::int64_t Matches = 0;
};

// Judges the line and counts it (text or blank) and every occurrence of the keyword.
void TakeLine(ShownLine& shown, const KeywordSearch& search, LineCounts& counts);
// The same for a line read elsewhere, cut to the length limit.
void TakeLine(const std::string& line, ShownLine& shown, const KeywordSearch& search, LineCounts& counts);
// Prints it at the cursor with a line end: form feeds and escapes as blanks,
// tabs to the next 8-column stop, occurrences in light red, nothing past column 80.
void PrintShownLine(const ShownLine& shown, const KeywordSearch& search);
