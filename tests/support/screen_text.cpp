/*
 * Reads the shared screen model in three passes and joins them in one string, so a golden
 * comparison shows a changed character apart from a changed colour.
 */
#include "support/screen_text.h"

#include "doortext/codepage437.h"
#include "platform/text_screen.h"

namespace {

const char* const ColourDigits = "0123456789abcdefghijklmnopqrstuv";

}  // namespace

std::string ScreenAsGoldenText() {
    const TextScreen& s = Screen();
    std::string out;
    for (int row = 1; row <= s.Rows; ++row) {
        for (int column = 1; column <= s.Columns; ++column) out += Cp437ToUtf8(CellAt(row, column).Glyph);
        out += '\n';
    }
    out += "-- foreground\n";
    for (int row = 1; row <= s.Rows; ++row) {
        // The mask keeps the index inside the 32 digits; colour 28 comes out as 's'.
        for (int column = 1; column <= s.Columns; ++column) out += ColourDigits[CellAt(row, column).Foreground & 31];
        out += '\n';
    }
    out += "-- background\n";
    for (int row = 1; row <= s.Rows; ++row) {
        for (int column = 1; column <= s.Columns; ++column) out += ColourDigits[CellAt(row, column).Background & 7];
        out += '\n';
    }
    return out;
}
