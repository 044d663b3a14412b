// One raw line of a viewed file, any bytes, with any keyword, shown on any row
// of the viewer's band: it fills exactly one row, tabs to 8-column stops and
// clipped at column 80, every other byte a glyph, form feeds and escapes as
// blanks; the cursor ends at column 1 of the next row or the band scrolls once.
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "platform/text_screen.h"
#include "toolkit/screen_primitives.h"
#include "viewer/viewer_line.h"

namespace {

constexpr int BandTop = 5;
constexpr int BandBottom = 22;

// The cells the line fills, as the DOS console showed it.
std::string Rendered(const std::string& line) {
    std::string row;
    for (size_t i = 0; i < line.size() && i < LineLengthLimit && row.size() < 80; ++i) {
        unsigned char c = static_cast<unsigned char>(line[i]);
        if (c == '\t') {
            do row += ' ';
            while (row.size() % 8 != 0 && row.size() < 80);
        } else {
            row += c == 12 || c == 27 ? ' ' : static_cast<char>(c);
        }
    }
    return row;
}

bool AllBlank(const std::string& line) {
    for (size_t i = 0; i < line.size() && i < LineLengthLimit; ++i)
        if (line[i] != ' ') return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    EnterFuzzDirectory();
    if (size < 2) return 0;
    std::string bytes(reinterpret_cast<const char*>(data), size);
    size_t keyword_length = static_cast<unsigned char>(bytes[0]) % 96;
    int row = BandTop + static_cast<unsigned char>(bytes[1]) % (BandBottom - BandTop + 1);
    bytes.erase(0, 2);
    std::string keyword;
    if (keyword_length <= 80 && keyword_length <= bytes.size()) {
        keyword = CleanedText(UpperCase(bytes.substr(0, keyword_length)));
        bytes.erase(0, keyword_length);
    }
    const std::string line = bytes;

    ResetScreen(25);
    SetScrollBand(BandTop, BandBottom);
    Locate(row, 1);
    const KeywordSearch search = PrepareKeywordSearch(keyword);
    LineCounts counts;
    ShownLine shown;
    TakeLine(line, shown, search, counts);
    PrintShownLine(shown, search);

    int printed_row = row == BandBottom ? BandBottom - 1 : row;
    FuzzCheck(CursorColumn() == 1 && CursorRow() == (row == BandBottom ? BandBottom : row + 1),
              "the cursor ends at column 1 of the next row", line);
    const std::string rendered = Rendered(line);
    FuzzCheck(RowText(printed_row) == rendered + std::string(80 - rendered.size(), ' '), "the row shows the line",
              RowText(printed_row));
    // A line that spilled would show on the rows around it, or below the band.
    for (int r : {printed_row - 1, printed_row + 1, BandBottom + 1})
        FuzzCheck(RowText(r) == std::string(80, ' '), "no other row is touched", line);
    FuzzCheck(counts.Text + counts.Blank == 1, "the line is counted once", line);
    FuzzCheck((counts.Blank == 1) == AllBlank(line), "a blank line is one of spaces only", line);
    if (keyword.empty()) FuzzCheck(counts.Matches == 0, "no keyword, no matches", line);
    for (int c = 1; c <= static_cast<int>(rendered.size()); ++c) {
        int colour = CellAt(printed_row, c).Foreground;
        bool match = !keyword.empty() && colour == 12;
        FuzzCheck(colour == shown.Colour || match, "a cell has the line's colour or the match colour", line);
    }
    return 0;
}
