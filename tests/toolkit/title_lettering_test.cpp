/*
 * Checks the title banner and the three font samples cell by cell on a simulated screen. Each test
 * sets the scroll band, line colours and cursor, calls DrawTitle or DrawFontSample, then compares
 * glyphs, columns and foregrounds. The colours travel through the shared object Lines, which the
 * fixture resets before each test, so a test that changes them doesn't affect the next. Targeted
 * checks say which row or column is wrong, and golden screens compare the whole picture.
 */
#include "toolkit/title_lettering.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>

#include "doortext/codepage437.h"
#include "platform/simulation.h"
#include "platform/text_screen.h"
#include "support/golden.h"
#include "support/screen_checks.h"
#include "support/simulated_test.h"

namespace {

// Code page 437 glyphs, held as unsigned char because values above 127 turn negative in a signed
// char and would no longer equal a cell's Glyph.
constexpr unsigned char UpperHalf = 223, LowerHalf = 220, FullBlock = 219, LeftHalf = 221, RightHalf = 222;
constexpr unsigned char DoubleRule = 205, ThinBar = 179;

// Expected texts are written as UTF-8 and turned into code page 437 here,
// independently of the lettering's own conversion.
std::string Cp437(std::u8string_view utf8) {
    std::string out;
    EXPECT_TRUE(Utf8ToCp437(std::string_view(reinterpret_cast<const char*>(utf8.data()), utf8.size()), out));
    return out;
}

bool Blank(int row, int column) { return CellAt(row, column).Glyph == ' '; }

// Only trailing blanks are trimmed, so the length is the last used column, and 0 for an empty row.
int LastUsedColumn(int row) { return static_cast<int>(TrimmedRow(row).size()); }

// Four distinct line colours, none of them 13 or 0, so every band and label shows.
struct LineColours {
    // In the banner C1 colours lettering rows 1 and 2, C2 row 3, C3 rows 4 and 5, and C4 the
    // rules.
    int C1, C2, C3, C4;
};
constexpr LineColours DefaultLines{15, 11, 9, 1};
// Shares no value with DefaultLines, so a colour fixed in the drawing code would fail with one of
// the two sets.
constexpr LineColours OtherLines{14, 12, 10, 5};

// The line colours the lettering is given, indexed from 1 as the settings hold them.
TitleLineColours Lines;

// Slot 0 is only a filler that keeps the indexes starting at 1.
void SetLineColours(const LineColours& c) { Lines = {0, c.C1, c.C2, c.C3, c.C4}; }

// The last row of the scrolling area of a 25-row screen.
constexpr int ScreenRows = 24;

class TitleLettering : public SimulatedTest {
protected:
    // Lines outlives a single test, so the default colours are put back here along with the screen
    // state.
    void SetUp() override {
        StartSimulation();
        SetScrollBand(1, 24);
        SetLineColours(DefaultLines);
        Locate(1, 1);
    }
};

// ---- the banner ----

TEST_F(TitleLettering, CentredBannerStartsHalfwayDownTheScrollingArea) {
    struct Case {
        int ScreenRows;
        int FirstRow;
    };
    // (ScreenRows - 3) / 2 to the nearest row, halves to the even one: 10.5 -> 10, 19.5 -> 20.
    for (const Case c : {Case{24, 10}, Case{42, 20}, Case{25, 11}, Case{23, 10}}) {
        SCOPED_TRACE("ScreenRows " + std::to_string(c.ScreenRows));
        // The screen gets one row more than the scrolling area, as in the usual 25 to 24.
        StartSimulation({.Rows = c.ScreenRows + 1});
        SetScrollBand(1, c.ScreenRows);
        // A cursor in mid-screen shows that centring ignores the old position, column included.
        Locate(3, 40);
        DrawTitle(1, c.ScreenRows, Lines);
        EXPECT_TRUE(TrimmedRow(c.FirstRow - 1).empty());
        EXPECT_EQ(RowText(c.FirstRow), std::string(80, static_cast<char>(DoubleRule)));
        // The banner is seven rows high: a rule, five rows of lettering and the version row.
        // Starting at row 10, the version is on row 16 and the cursor ends on row 17.
        EXPECT_EQ(TextAt(c.FirstRow + 6, 73, 76), "v1.O");
        EXPECT_TRUE(TrimmedRow(c.FirstRow + 7).empty());
        EXPECT_EQ(CursorRow(), c.FirstRow + 7);
        EXPECT_EQ(CursorColumn(), 1);
    }
}

TEST_F(TitleLettering, UncentredBannerStartsAtTheCursorRow) {
    // Only 1 asks for centring; 2 and -1 must act like 0. Seven rows from row 3 leave the cursor
    // on row 10.
    for (int centre : {0, 2, -1}) {
        StartSimulation();
        SetScrollBand(1, 24);
        Locate(3, 1);
        DrawTitle(centre, ScreenRows, Lines);
        EXPECT_EQ(RowText(3), std::string(80, static_cast<char>(DoubleRule))) << "centre " << centre;
        EXPECT_EQ(CursorRow(), 10) << "centre " << centre;
    }
}

TEST_F(TitleLettering, ConfigLetteringStandsAtItsColumns) {
    struct Case {
        int Row;
        int Column;
        std::u8string_view Text;
    };
    // Row counts the lettering rows from 1, and Column moves left going down because the letters
    // slant.
    const Case cases[] = {
        {1, 31, u8"▀▀▀▀▀▀▀                         ▄█▄"},
        {2, 29, u8"▀▀▀      ▀▀▀▀▀▀▀ ▀▀▀▀  ▀▀▀ ▀▀▀▀▀▀  ▀  ▀▀▀▀▀▀▀"},
        {3, 28, u8"▀▀▀      ▀▀▀ ▀▀▀ ▀▀▀▀▀ ▀▀▀ ▀▀▄▄   ▀▀▀ ▀▀ ▄▄▄"},
        {4, 27, u8"▀▀▀      ▀▀▀ ▀▀▀ ▀▀▀ ▀▀▀▀▀ ▀▀     ▀▀▀ ▀▀   ▀▀"},
        {5, 27, u8"▀▀▀▀▀▀▀ ▀▀▀▀▀▀▀ ▀▀▀  ▀▀▀▀ ▀▀     ▀▀▀ ▀▀▀▀▀▀▀"},
    };
    DrawTitle(1, ScreenRows, Lines);
    for (const Case& c : cases) {
        const std::string text = Cp437(c.Text);
        // The top rule is on row 10, so lettering row 1 is screen row 11.
        const int row = 10 + c.Row;
        // After conversion each glyph is one byte, so the byte count is also the width in columns;
        // in UTF-8 a block takes three bytes.
        const int last = c.Column + static_cast<int>(text.size()) - 1;
        EXPECT_EQ(TextAt(row, c.Column, last), text) << "lettering row " << c.Row;
        // Together with the blank check on the left, this pins both ends: nothing may follow the
        // text on its row.
        EXPECT_EQ(LastUsedColumn(row), last) << "lettering row " << c.Row;
        EXPECT_TRUE(Blank(row, c.Column - 1)) << "lettering row " << c.Row;
    }
}

TEST_F(TitleLettering, BAndVStandInTheirSlantedColumns) {
    DrawTitle(1, ScreenRows, Lines);
    // First column of the lettering to the right, by row, with slot 0 unused. The scan below stops
    // just before it.
    const int config_column[] = {0, 31, 29, 28, 27, 27};
    for (int r = 1; r <= 5; ++r) {
        const int row = 10 + r;
        bool b_drawn = false, v_drawn = false;
        for (int column = 1; column < config_column[r]; ++column) {
            if (Blank(row, column)) continue;
            // Each letter has a window eight columns wide that shifts left by one per row. On row
            // 1 the B may use columns 12 to 19 and the V 21 to 28; on row 5 they are 8 to 15 and
            // 17 to 24. The column between the windows must stay blank.
            const bool in_b = column >= 13 - r && column <= 20 - r;
            const bool in_v = column >= 22 - r && column <= 29 - r;
            EXPECT_TRUE(in_b || in_v) << "row " << r << " column " << column;
            EXPECT_EQ(CellAt(row, column).Glyph, UpperHalf) << "row " << r << " column " << column;
            b_drawn = b_drawn || in_b;
            v_drawn = v_drawn || in_v;
        }
        // Without these two checks a row with a missing letter would pass, since blank cells are
        // skipped.
        EXPECT_TRUE(b_drawn) << "row " << r;
        EXPECT_TRUE(v_drawn) << "row " << r;
    }
}

TEST_F(TitleLettering, VersionRowIsEightyCharactersWithTheVersionSetIn) {
    DrawTitle(1, ScreenRows, Lines);
    const std::string rule71(71, static_cast<char>(DoubleRule));
    const std::string rule3(3, static_cast<char>(DoubleRule));
    // 71 rule cells, the six of " v1.O " and 3 more rule cells make 80, so the row is full without
    // wrapping.
    EXPECT_EQ(RowText(16), rule71 + " v1.O " + rule3);
    EXPECT_EQ(CellAt(16, 76).Glyph, 'O') << "the version ends in the letter O";
    // The blank before the version keeps the rule's colour, hence 72 cells of 1. The v in column
    // 73 has its own colour, and the three characters after it share another.
    EXPECT_EQ(RowColours(16), std::string(72, '1') + "b" + "fff" + std::string(4, '1'));
}

TEST_F(TitleLettering, BannerColourBandsFollowTheLineColours) {
    for (const LineColours& c : {DefaultLines, OtherLines}) {
        SCOPED_TRACE("C1 " + std::to_string(c.C1));
        StartSimulation();
        SetScrollBand(1, 24);
        SetLineColours(c);
        DrawTitle(1, ScreenRows, Lines);
        for (int column = 1; column <= 80; ++column) EXPECT_EQ(ForegroundAt(10, column), c.C4) << column;
        // Foreground by lettering row, with slot 0 unused so that r can index it directly.
        const int band[] = {0, c.C1, c.C1, c.C2, c.C3, c.C3};
        for (int r = 1; r <= 5; ++r) {
            for (int column = 1; column <= 80; ++column) {
                if (Blank(10 + r, column)) continue;
                // Screen row 13 is lettering row 3, where lower halves take C3 while the rest of
                // the row takes C2.
                const bool accent = r == 3 && CellAt(13, column).Glyph == LowerHalf;
                EXPECT_EQ(ForegroundAt(10 + r, column), accent ? c.C3 : band[r]) << "row " << r << " column " << column;
            }
        }
        // The accents are the only lower halves of row 3.
        for (int column : {57, 58, 69, 70, 71}) EXPECT_EQ(CellAt(13, column).Glyph, LowerHalf) << column;
        EXPECT_EQ(ForegroundAt(16, 1), c.C4);
        EXPECT_EQ(ForegroundAt(16, 73), c.C2);
        EXPECT_EQ(ForegroundAt(16, 74), c.C1);
        EXPECT_EQ(ForegroundAt(16, 80), c.C4);
    }
}

TEST_F(TitleLettering, BannerLooksAsReviewed) {
    DrawTitle(1, ScreenRows, Lines);
    // Relies on the default colours set in SetUp, because the stored screen belongs to one set of
    // colours.
    EXPECT_TRUE(MatchesGoldenScreen("base_title_banner"));
}

// ---- the font samples ----

struct Sample {
    int Font;
    std::string Label;
    int Rows;
};
// The third label ends in a blank that counts as part of it, so that lettering starts one column
// further right. Rows is the height, and the next output begins that many rows below.
const Sample Samples[] = {{0, "0.", 5}, {1, "1.", 5}, {2, "2. ", 6}};

TEST_F(TitleLettering, EachSampleHasItsLabelAndRowCount) {
    for (const Sample& s : Samples) {
        SCOPED_TRACE("font " + std::to_string(s.Font));
        StartSimulation();
        SetScrollBand(1, 24);
        SetLineColours(DefaultLines);
        Locate(5, 1);
        DrawFontSample(s.Font, Lines);
        const int label_end = static_cast<int>(s.Label.size());
        EXPECT_EQ(TextAt(5, 1, label_end), s.Label);
        for (int column = 1; column <= label_end; ++column) EXPECT_EQ(ForegroundAt(5, column), 13) << column;
        // The cell after the label must already have left colour 13, which also catches a label
        // longer than expected.
        EXPECT_NE(ForegroundAt(5, label_end + 1), 13) << "the lettering follows the label directly";
        // No row within the sample may be empty and the one after it must be, so the height is
        // checked from both sides.
        for (int row = 5; row < 5 + s.Rows; ++row) EXPECT_FALSE(TrimmedRow(row).empty()) << row;
        EXPECT_TRUE(TrimmedRow(5 + s.Rows).empty());
        EXPECT_EQ(CursorRow(), 5 + s.Rows);
        EXPECT_EQ(CursorColumn(), 1);
    }
}

TEST_F(TitleLettering, AnyOtherFontNumberDrawsTheFirstFont) {
    DrawFontSample(0, Lines);
    // The reference is a picture of the entire screen, so each round below has to start from the
    // same cursor, band and colours as SetUp.
    const std::string first = ScreenAsGoldenText();
    for (int font : {7, -1, 3}) {
        StartSimulation();
        SetScrollBand(1, 24);
        SetLineColours(DefaultLines);
        Locate(1, 1);
        DrawFontSample(font, Lines);
        EXPECT_EQ(ScreenAsGoldenText(), first) << "font " << font;
    }
}

TEST_F(TitleLettering, ThreeSamplesWithBlankRowsBetweenFillTheWorkArea) {
    Locate(5, 1);
    for (int font = 0; font <= 2; ++font) {
        // Each sample already ends at column 1 of a new row, so one line end makes exactly one
        // blank row. From row 5 the samples take rows 5 to 9, 11 to 15 and 17 to 22, and the
        // cursor stops on row 23.
        if (font > 0) PrintLineEnd();
        DrawFontSample(font, Lines);
    }
    EXPECT_EQ(TextAt(5, 1, 2), "0.");
    EXPECT_TRUE(TrimmedRow(10).empty());
    EXPECT_EQ(TextAt(11, 1, 2), "1.");
    EXPECT_TRUE(TrimmedRow(16).empty());
    EXPECT_EQ(TextAt(17, 1, 3), "2. ");
    EXPECT_FALSE(TrimmedRow(22).empty());
    EXPECT_TRUE(TrimmedRow(23).empty());
    EXPECT_EQ(CursorRow(), 23);
    EXPECT_TRUE(MatchesGoldenScreen("base_font_samples"));
}

// Foreground each sample row must be drawn in, by row (1-based).
std::array<int, 7> SampleBands(int font, const LineColours& c) {
    // The third font has six rows and only its fourth stands out. The other two have five, so
    // their last slot is never read.
    if (font == 2) return {0, c.C3, c.C3, c.C3, c.C2, c.C3, c.C3};
    return {0, c.C1, c.C1, c.C2, c.C3, c.C3, 0};
}

TEST_F(TitleLettering, SampleColourBandsFollowTheLineColours) {
    for (const LineColours& c : {DefaultLines, OtherLines}) {
        for (const Sample& s : Samples) {
            SCOPED_TRACE("font " + std::to_string(s.Font) + ", C1 " + std::to_string(c.C1));
            StartSimulation();
            SetScrollBand(1, 24);
            SetLineColours(c);
            Locate(1, 1);
            DrawFontSample(s.Font, Lines);
            const std::array<int, 7> band = SampleBands(s.Font, c);
            for (int row = 1; row <= s.Rows; ++row) {
                // Row 1 starts with the label in its own colour, so the band check begins after
                // it.
                const int first = row == 1 ? static_cast<int>(s.Label.size()) + 1 : 1;
                for (int column = first; column <= 80; ++column) {
                    const ScreenCell& cell = CellAt(row, column);
                    if (cell.Glyph == ' ') continue;
                    // The gap is drawn in black on purpose and follows no line colour, so it's
                    // left out of the comparison.
                    if (cell.Glyph == LeftHalf && cell.Foreground == 0) continue;  // a black gap
                    // Font 0 keeps the banner's accents: lower halves of row 3 in C3.
                    const bool accent = s.Font == 0 && row == 3 && cell.Glyph == LowerHalf;
                    EXPECT_EQ(cell.Foreground, accent ? c.C3 : band[static_cast<std::size_t>(row)])
                        << "row " << row << " column " << column;
                }
            }
        }
    }
}

TEST_F(TitleLettering, SamplesStayWithinTheirWidths) {
    // font, widest column allowed
    for (const auto& [font, widest] : {std::pair{0, 80}, std::pair{1, 71}, std::pair{2, 80}}) {
        StartSimulation();
        SetScrollBand(1, 24);
        Locate(1, 1);
        DrawFontSample(font, Lines);
        // Samples of five rows leave row 6 empty, which counts as column 0 and passes, so one loop
        // serves all three fonts.
        for (int row = 1; row <= 6; ++row) EXPECT_LE(LastUsedColumn(row), widest) << "font " << font << " row " << row;
    }
}

TEST_F(TitleLettering, RasterSampleRaisesOnlyTheCapitalAndTheDot) {
    DrawFontSample(0, Lines);
    // Drops the two characters of the "0." label, which aren't lettering.
    const std::string row1 = TrimmedRow(1).substr(2);
    EXPECT_NE(row1.find(Cp437(u8"▄█▄")), std::string::npos) << "the dot of the i";
    for (char glyph : row1) {
        const auto g = static_cast<unsigned char>(glyph);
        EXPECT_TRUE(g == ' ' || g == UpperHalf || g == LowerHalf || g == FullBlock) << int(g);
    }
    for (int row = 2; row <= 5; ++row) {
        for (int column = 1; column <= 80; ++column) {
            const unsigned char g = CellAt(row, column).Glyph;
            // Below the first row only upper halves are allowed, apart from the accents on row 3.
            // Full blocks belong to row 1 alone.
            EXPECT_TRUE(g == ' ' || g == UpperHalf || (row == 3 && g == LowerHalf)) << "row " << row << " column " << column;
        }
    }
}

TEST_F(TitleLettering, EliteSampleLeansLeftAndUsesOutlineCharacters) {
    DrawFontSample(1, Lines);
    // Row 1: letter tops, each a run of underscores ending in a peak, one or two blanks apart.
    const std::string row1 = TrimmedRow(1).substr(2);
    // Walks from one letter top to the next: at is where a top begins, end the blank after it. The
    // row is trimmed, so the last top has no blank after it and leaves the loop by the break,
    // before the distance check.
    std::size_t at = row1.find_first_not_of(' ');
    int tops = 0;
    while (at != std::string::npos) {
        const std::size_t end = row1.find(' ', at);
        const std::string top = row1.substr(at, end == std::string::npos ? std::string::npos : end - at);
        EXPECT_GE(top.size(), 4u) << top;
        // The first character that isn't an underscore must be the second last, so a top reads
        // like "__/\" with at least two underscores.
        EXPECT_EQ(top.find_first_not_of('_'), top.size() - 2) << top;
        EXPECT_EQ(top.substr(top.size() - 2), "/\\") << top;
        ++tops;
        if (end == std::string::npos) break;
        at = row1.find_first_not_of(' ', end);
        EXPECT_LE(at - end, 2u) << "blanks between letter tops";
    }
    EXPECT_EQ(tops, 8) << "BRIVELLE";
    // Pairs of row and first used column. The edge moves from column 8 to column 7 between rows 3
    // and 4, which is the lean to the left.
    for (const auto& [row, first] : {std::pair{2, 8}, std::pair{3, 8}, std::pair{4, 7}, std::pair{5, 7}}) {
        for (int column = 1; column < first; ++column) EXPECT_TRUE(Blank(row, column)) << row << "," << column;
        EXPECT_FALSE(Blank(row, first)) << "row " << row;
        for (int column = first; column <= 80; ++column) {
            const unsigned char g = CellAt(row, column).Glyph;
            const bool outline = g == ThinBar || std::string_view(" \\/_.|").find(static_cast<char>(g)) != std::string_view::npos;
            EXPECT_TRUE(outline) << "row " << row << " column " << column;
        }
    }
}

TEST_F(TitleLettering, EnhancedBlockRisesAndEndsEveryStretchWithAGap) {
    DrawFontSample(2, Lines);
    EXPECT_EQ(TextAt(1, 4, 8), Cp437(u8"▀███▀"));
    // Four blanks, the stem in columns 5 to 7 and the half block in column 8. The half block is
    // drawn in black, so it shows in the row's text although it is meant as a gap.
    EXPECT_EQ(TrimmedRow(2), Cp437(u8"    ███▌"));
    for (int row = 1; row <= 6; ++row) EXPECT_LE(LastUsedColumn(row), 77) << row;
    for (int row = 2; row <= 5; ++row) {
        EXPECT_EQ(TextAt(row, 5, 7), Cp437(u8"███")) << "the B's stem, row " << row;
        EXPECT_EQ(CellAt(row, 8).Glyph, LeftHalf) << row;
        EXPECT_EQ(CellAt(row, 8).Foreground, 0) << row;
    }
    for (int row = 3; row <= 6; ++row) EXPECT_FALSE(Blank(row, 14)) << "the R begins at column 14, row " << row;
    // Only the B reaches up into rows 1 and 2, so all columns beyond its gap must be blank there.
    for (int row = 1; row <= 2; ++row) {
        for (int column = 9; column <= 80; ++column) EXPECT_TRUE(Blank(row, column)) << row << "," << column;
    }
    // Lettering never runs straight into a blank: a black gap comes between.
    for (int row = 2; row <= 6; ++row) {
        // Stops at column 79 because each cell is compared with its right neighbour.
        for (int column = 1; column < 80; ++column) {
            const ScreenCell& cell = CellAt(row, column);
            const bool gap = cell.Glyph == LeftHalf && cell.Foreground == 0;
            // Blanks and gaps may both be followed by a blank; only lettering has to meet the rule
            // below.
            if (cell.Glyph == ' ' || gap) continue;
            EXPECT_TRUE(cell.Glyph == UpperHalf || cell.Glyph == LowerHalf || cell.Glyph == FullBlock ||
                        cell.Glyph == LeftHalf || cell.Glyph == RightHalf)
                << row << "," << column;
            EXPECT_FALSE(Blank(row, column + 1)) << "row " << row << " column " << column;
        }
    }
}

TEST_F(TitleLettering, NothingIsDrawnBeyondTheSampleOrBanner) {
    // A row that wrapped would push the following rows down and spill past the end.
    StartSimulation({.Rows = 40});
    SetScrollBand(1, 39);
    Locate(2, 1);
    DrawTitle(0, ScreenRows, Lines);
    for (int font = 0; font <= 2; ++font) DrawFontSample(font, Lines);
    // The start row plus the heights of the banner and the three samples: 2 + 7 + 5 + 5 + 6 = 25.
    EXPECT_EQ(CursorRow(), 2 + 7 + 5 + 5 + 6);
    EXPECT_TRUE(TrimmedRow(1).empty());
    EXPECT_TRUE(TrimmedRow(CursorRow()).empty());
}

}  // namespace
