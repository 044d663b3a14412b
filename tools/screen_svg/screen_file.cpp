/*
 * Parses a screen dump into cells, with the text, foreground and background layers stacked one
 * below another. The layout is settled first from the position of the two marker lines. Each row
 * is then decoded and checked across the three layers together, and the first problem ends the
 * read with its file line.
 */
#include "screen_file.h"

#include <fstream>

#include "doortext/codepage437.h"

namespace {

// Maps '0'-'9' to 0-9 and 'a'-'v' to 10-31; -1 marks anything else, capitals included.
int DigitValue(char digit) {
    if (digit >= '0' && digit <= '9') return digit - '0';
    if (digit >= 'a' && digit <= 'v') return digit - 'a' + 10;
    return -1;
}

std::string At(int line, const std::string& reason) { return "line " + std::to_string(line) + ": " + reason; }

}  // namespace

std::string ReadScreenFile(const std::string& path, ScreenFile& screen) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return "cannot open";
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);

    std::size_t rows = 0;
    while (rows < lines.size() && lines[rows] != "-- foreground") ++rows;
    if (rows == 0 || rows == lines.size()) return "no text rows before \"-- foreground\"";
    // With 25 text rows the file must have 77 lines and the second marker at index 51.
    if (lines.size() != 3 * rows + 2 || lines[2 * rows + 1] != "-- background")
        return "expected " + std::to_string(rows) + " rows of each layer and \"-- background\"";

    // Earlier failures leave the caller's screen untouched; later ones leave it partly filled.
    screen.Rows.assign(rows, std::vector<ScreenCell>(ScreenColumns));
    for (std::size_t row = 0; row < rows; ++row) {
        int line = static_cast<int>(row) + 1;
        std::vector<char32_t> glyphs;
        if (!DecodeUtf8(lines[row], glyphs)) return At(line, "not UTF-8");
        if (glyphs.size() != ScreenColumns) return At(line, "not 80 characters");
        const std::string& fore = lines[rows + 1 + row];
        const std::string& back = lines[2 * rows + 2 + row];
        if (fore.size() != ScreenColumns) return At(line + static_cast<int>(rows) + 1, "not 80 digits");
        if (back.size() != ScreenColumns) return At(line + 2 * static_cast<int>(rows) + 2, "not 80 digits");
        for (int column = 0; column < ScreenColumns; ++column) {
            ScreenCell& cell = screen.Rows[row][column];
            cell.Glyph = glyphs[column];
            cell.Foreground = DigitValue(fore[column]);
            cell.Background = DigitValue(back[column]);
            if (cell.Foreground < 0) return At(line + static_cast<int>(rows) + 1, "not a colour digit 0-9a-v");
            if (cell.Background < 0 || cell.Background > 7)
                return At(line + 2 * static_cast<int>(rows) + 2, "not a background digit 0-7");
        }
    }
    return {};
}
