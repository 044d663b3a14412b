// One line of the viewed file: counted, coloured, searched and printed on one row.
#pragma once
#include <cstddef>
#include <string>

// A line is read, shown and searched only this far.
inline constexpr size_t KeptLineLength = 80;

// Counts the line (text or blank), takes its colour, highlights every occurrence
// of the keyword and prints it with a line end. The line (at most KeptLineLength
// bytes) has its form feeds and escapes turned into blanks.
void ShowFileLine(std::string& line);
