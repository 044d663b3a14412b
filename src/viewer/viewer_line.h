// One line of the viewed file: counted, coloured and searched when it is read,
// printed on one row when it is shown.
#pragma once
#include <cstddef>
#include <string>

// A line is read, shown and searched only this far.
inline constexpr size_t KeptLineLength = 80;

// A line as it is to be shown, its counting and searching already done. The
// file is read straight into Text, which keeps its room from line to line.
struct ShownLine {
    std::string Text;  // at most KeptLineLength bytes
    unsigned char Colour = 15;
    bool Found = false;  // holds the keyword: its occurrences are highlighted
};

// Counts the line in Text (text or blank) and every occurrence of the keyword,
// and takes its colour: light cyan when its first non-blank character is a
// control or non-ASCII character other than a tab, else white.
void TakeLine(ShownLine& shown);
// The same for a line read elsewhere, kept as far as the viewer keeps one.
void TakeLine(const std::string& line, ShownLine& shown);
// Prints it at the cursor with a line end: form feeds and escapes as blanks,
// tabs to the next 8-column stop, occurrences in light red, nothing past column 80.
void PrintShownLine(const ShownLine& shown);
