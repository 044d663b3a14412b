/*
 * Prints to the simulated text screen and reads back cells, colours and the cursor to pin down
 * wrapping, scrolling and clearing. Rows and columns count from 1, and scrolling is confined to a
 * band of rows that each test can set. The fixture sets rows 1 to 24 and leaves a marker whose
 * disappearance shows that the band scrolled.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/simulation.h"
#include "platform/text_screen.h"
#include "support/simulated_test.h"
#include "support/screen_checks.h"

namespace {

// Row and Column are where the cursor must stand after Draw.
struct WrapCase {
    const char* Name;
    std::function<void()> Draw;
    int Row;
    int Column;
    bool Scrolled;  // the marker put on row 1 moved up out of the band
};

class TextScreenTest : public SimulatedTest {
protected:
    void SetUp() override {
        StartSimulation();
        SetScrollBand(1, 24);
        Locate(2, 1);
        PrintText("marker");
    }
    // The marker starts on row 2, so a scroll by a single row already takes it away.
    bool MarkerScrolled() { return TextAt(2, 1, 6) != "marker"; }
};

// Above the band's last row, a full row moves the cursor on at once and the next line end is
// swallowed, so a rule plus its line end takes one row. On row 24 moving on would scroll, so the
// cursor waits at column 80 until a character or line end follows; Locate drops the wait.
TEST_F(TextScreenTest, WrapPendingAndAbsorbedLineEnds) {
    const std::string full(80, '-');
    const WrapCase cases[] = {
        {"80 columns mid-band wrap at once", [&] { Locate(10, 1); PrintText(full); }, 11, 1, false},
        {"a line end after a full row is absorbed", [&] { Locate(10, 1); PrintText(full); PrintLineEnd(); }, 11, 1, false},
        {"a second line end moves on", [&] { Locate(10, 1); PrintText(full); PrintLineEnd(); PrintLineEnd(); }, 12, 1, false},
        {"a full rule on row 23 ends on row 24 unscrolled", [&] { Locate(23, 1); PrintText(full); PrintLineEnd(); }, 24, 1, false},
        {"the band's last row holds the wrap", [&] { Locate(24, 1); PrintText(full); }, 24, 80, false},
        {"the held wrap scrolls once on a line end", [&] { Locate(24, 1); PrintText(full); PrintLineEnd(); }, 24, 1, true},
        {"the held wrap scrolls once on the next character", [&] { Locate(24, 1); PrintText(full + "x"); }, 24, 2, true},
        {"moving the cursor cancels a held wrap", [&] { Locate(24, 1); PrintText(full); Locate(24, 1); PrintText("y"); }, 24, 2, false},
        {"a line end on the band's last row scrolls", [&] { Locate(24, 5); PrintLineEnd(); }, 24, 1, true},
        {"a line end below the band does not scroll", [&] { Locate(25, 5); PrintLineEnd(); }, 25, 1, false},
        {"printing into column 80 below the band does not scroll", [&] { Locate(25, 1); PrintText(full); }, 25, 80, false},
    };
    for (const WrapCase& c : cases) {
        // Each case needs a fresh marker and cursor, since an earlier one may have scrolled the
        // screen.
        SetUp();
        c.Draw();
        EXPECT_EQ(CursorRow(), c.Row) << c.Name;
        EXPECT_EQ(CursorColumn(), c.Column) << c.Name;
        EXPECT_EQ(MarkerScrolled(), c.Scrolled) << c.Name;
    }
}

// No Locate follows the new band, so setting it must itself take the cursor off row 10, or "below"
// would be overwritten. Each line end on row 9 scrolls, so after seven lines the newest four fill
// rows 5 to 8 and row 9 is blank.
TEST_F(TextScreenTest, ScrollingStaysInsideANarrowBand) {
    Locate(4, 1);
    PrintText("above");
    Locate(10, 1);
    PrintText("below");
    SetScrollBand(5, 9);
    for (int i = 0; i < 7; ++i) {
        PrintText("line " + std::to_string(i));
        PrintLineEnd();
    }
    EXPECT_EQ(TrimmedRow(4), "above");
    EXPECT_EQ(TrimmedRow(10), "below");
    EXPECT_EQ(TrimmedRow(5), "line 3");
    EXPECT_EQ(TrimmedRow(8), "line 6");
    EXPECT_EQ(TrimmedRow(9), "");
}

TEST_F(TextScreenTest, ClearingTheBandLeavesTheRestAlone) {
    for (int row = 1; row <= 25; ++row) {
        Locate(row, 1);
        PrintText("x");
    }
    // Set before clearing, because the blanked cells take the current background.
    SetColours(7, 1);
    SetScrollBand(5, 22);
    ClearBand();
    EXPECT_EQ(TextAt(4, 1, 1), "x");
    EXPECT_EQ(TextAt(23, 1, 1), "x");
    EXPECT_EQ(TextAt(25, 1, 1), "x");
    for (int row = 5; row <= 22; ++row) EXPECT_EQ(TrimmedRow(row), "") << row;
    EXPECT_EQ(BackgroundAt(5, 1), 1);
    EXPECT_EQ(CursorRow(), 5);
    EXPECT_EQ(CursorColumn(), 1);
}

// The five bytes fill columns 1 to 5 and leave the cursor on 6, so the line feed is a glyph in
// column 4 and moves nothing. Foreground 28 must come back whole, not cut to the range 0 to 15.
TEST_F(TextScreenTest, ControlBytesAreGlyphsAndColoursAreKept) {
    Locate(3, 1);
    SetColours(28, 3);
    PrintText(std::string("\a\t\r\n\x1b", 5));
    EXPECT_EQ(CursorRow(), 3);
    EXPECT_EQ(CursorColumn(), 6);
    EXPECT_EQ(CellAt(3, 4).Glyph, '\n');
    EXPECT_EQ(ForegroundAt(3, 1), 28);
    EXPECT_EQ(BackgroundAt(3, 5), 3);
}

}  // namespace
