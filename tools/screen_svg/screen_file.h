// A golden screen as the tests keep it: the rows of UTF-8 text, then
// "-- foreground" and one base-32 digit per cell, then "-- background".
#pragma once
#include <string>
#include <vector>

constexpr int ScreenColumns = 80;

struct ScreenCell {
    char32_t Glyph = U' ';
    int Foreground = 7;  // 0-31, 16 + colour blinks
    int Background = 0;  // 0-7
};

struct ScreenFile {
    std::vector<std::vector<ScreenCell>> Rows;
};

// Empty on success, else the reason with the line it was found on.
std::string ReadScreenFile(const std::string& path, ScreenFile& screen);
