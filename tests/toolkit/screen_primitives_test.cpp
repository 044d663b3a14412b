/*
 * Exercises the small drawing, text and timing helpers of the toolkit against a simulated screen
 * and clock. Drawing tests place the cursor, call one helper, then read back glyphs, colours and
 * the cursor, since later output depends on where a helper leaves the cursor and which foreground
 * it leaves set. The pause tests read simulated time, and the string helpers are tested without
 * any screen.
 */
#include <gtest/gtest.h>

#include "platform/keyboard.h"
#include "platform/simulation.h"
#include "platform/text_screen.h"
#include "support/screen_checks.h"
#include "support/simulated_test.h"
#include "toolkit/screen_primitives.h"

namespace {

const unsigned char Block = 254;

// This fixture and the next stay apart from PrimitivesTest because their tests start the
// simulation themselves, one with a chosen number of rows, the other to time from a fresh start.
class MeasureScreenTest : public SimulatedTest {};
class PauseTest : public SimulatedTest {};

class PrimitivesTest : public SimulatedTest {
protected:
    void SetUp() override {
        StartSimulation();
        // Rows 1 to 24 scroll, which makes row 24 the place where a stray line end would show.
        SetScrollBand(1, 24);
        Locate(1, 1);
    }
    // GoogleTest builds a new fixture for each test, so a generator is shared only by the calls
    // within one test.
    RandomGenerator Random;
};

TEST_F(PrimitivesTest, ShowStatusStartsOnARowOfItsOwn) {
    // Column 5 forces a move to row 4, while column 1 below keeps its row. The last argument
    // decides the ending: 1 goes to the next row, 0 leaves the cursor right after the text.
    Locate(3, 5);
    ShowStatus("Reading BRIVELLE.CFG...", 10, 1);
    EXPECT_EQ(TrimmedRow(4), "\xFE Reading BRIVELLE.CFG...");
    EXPECT_EQ(ForegroundAt(4, 1), 10);
    EXPECT_EQ(ForegroundAt(4, 2), 15);
    EXPECT_EQ(ForegroundAt(4, 3), 15);
    EXPECT_EQ(CursorRow(), 5);
    Locate(7, 1);
    ShowStatus("x", 28, 0);
    EXPECT_EQ(TrimmedRow(7), "\xFE x");
    EXPECT_EQ(ForegroundAt(7, 1), 28);
    EXPECT_EQ(CursorColumn(), 4);
}

TEST_F(PrimitivesTest, ProgressBarFillsInProportion) {
    // The filled count is Done / Total * Width, rounded and held to Width, and the last filled
    // block takes the edge colour unless the bar is full. 58 of 290 over 10 blocks gives 2, drawn
    // "fe"; 8 of 120 over 8 gives 0.53, so a single edge block.
    const struct {
        double Done, Total;
        int Width;
        const char* Colours;  // one digit per block: f fill, e edge, m empty
    } cases[] = {
        {58, 290, 10, "femmmmmmmm"},
        {290, 290, 10, "ffffffffff"},
        {400, 290, 10, "ffffffffff"},
        {0, 290, 10, "mmmmmmmmmm"},
        {0.25, 1, 10, "femmmmmmmm"},  // 2.5 blocks round to the even 2
        {8, 120, 8, "emmmmmmm"},
        {2, 120, 8, "mmmmmmmm"},
    };
    for (const auto& c : cases) {
        Locate(2, 1);
        ProgressBar(c.Done, c.Total, c.Width, 15, 11, 8, 0);
        std::string colours;
        for (int column = 1; column <= c.Width; ++column) {
            EXPECT_EQ(CellAt(2, column).Glyph, Block);
            int colour = ForegroundAt(2, column);
            colours += colour == 15 ? 'f' : colour == 11 ? 'e' : colour == 8 ? 'm' : '?';
        }
        EXPECT_EQ(colours, c.Colours) << c.Done << "/" << c.Total;
        EXPECT_EQ(CursorColumn(), c.Width + 1);
        // The empty colour stays set even after a full bar, which has no empty block.
        EXPECT_EQ(Screen().Foreground, 8);
    }
}

TEST_F(PrimitivesTest, FadeRuleIsSymmetricAndSpeckled) {
    Locate(2, 1);
    // Three fixed cells on each side of 74 speckled ones make exactly 80, and the full row must
    // lead to row 3, not row 4.
    FadeRule(Random, 15, 11, 9, 1, 74);
    EXPECT_EQ(TrimmedRow(2), std::string(80, '\xC4'));
    EXPECT_EQ(CursorRow(), 3);
    EXPECT_EQ(CursorColumn(), 1);
    std::string colours = RowColours(2);
    EXPECT_EQ(colours.substr(0, 3), "fb9");
    EXPECT_EQ(colours.substr(77), "9bf");
    std::string middle = colours.substr(3, 74);
    EXPECT_EQ(middle.find_first_not_of("91"), std::string::npos);
    // Both colours must occur, or a plain middle would pass the check above.
    EXPECT_NE(middle.find('9'), std::string::npos);
    EXPECT_NE(middle.find('1'), std::string::npos);
    EXPECT_EQ(Screen().Foreground, 15);
}

TEST_F(PrimitivesTest, FadeRuleWithEqualColours) {
    // Column 7 sends the rule down to row 3. With equal speckle colours the result no longer
    // depends on chance, so the whole row can be compared.
    Locate(2, 7);
    FadeRule(Random, 4, 4, 4, 4, 10);
    EXPECT_EQ(TrimmedRow(3), std::string(16, '\xC4'));
    EXPECT_EQ(RowColours(3).substr(0, 16), std::string(16, '4'));
    Locate(5, 1);
    FadeRule(Random, 15, 11, 9, 9, 10);
    EXPECT_EQ(RowColours(5).substr(0, 16), "fb9" + std::string(10, '9') + "9bf");
    EXPECT_EQ(TrimmedRow(5).size(), 16u);
}

TEST_F(PrimitivesTest, RulesWithinOneClockReadingShareTheirSpeckle) {
    Locate(2, 1);
    // No simulated time passes between the two calls, and the same generator must then give the
    // same pattern twice.
    FadeRule(Random, 15, 11, 9, 1, 74);
    Locate(4, 1);
    FadeRule(Random, 15, 11, 9, 1, 74);
    EXPECT_EQ(RowColours(2), RowColours(4));
}

TEST_F(PrimitivesTest, SweepTextEndsInTheFinalColourCentred) {
    // 76 characters leave four spare columns, two on each side, so the title spans columns 3 to
    // 78.
    std::string title(76, 'x');
    SweepText(Random, title, 25, 8, 1);
    EXPECT_EQ(TextAt(25, 3, 78), title);
    EXPECT_EQ(TextAt(25, 1, 2), "  ");
    for (int column = 3; column <= 78; ++column) EXPECT_EQ(ForegroundAt(25, column), 8);
    EXPECT_FALSE(Screen().CursorVisible);
    // One character too many is cut off; a wrap would put it on row 21.
    SweepText(Random, std::string(81, 'y'), 20, 7, 0);
    EXPECT_EQ(RowText(20), std::string(80, 'y'));
    EXPECT_EQ(TrimmedRow(21), "");
}

TEST_F(PrimitivesTest, ClearToColumnBlanksTheRestOfTheRowWithoutScrolling) {
    Locate(24, 1);
    PrintText(std::string(80, 'z'));
    // Written after the full row, so it would move only if ClearToColumn scrolled the screen.
    Locate(2, 1);
    PrintText("keep");
    Locate(24, 10);
    // The argument is the column after the last one cleared: 81 from column 10 blanks 10 to 80.
    ClearToColumn(81);
    EXPECT_EQ(TrimmedRow(24), std::string(9, 'z'));
    EXPECT_EQ(CursorRow(), 24);
    EXPECT_EQ(CursorColumn(), 10);
    EXPECT_EQ(TrimmedRow(2), "keep");
}

TEST_F(PrimitivesTest, PrintHalfBlockLeavesTheColourForWhatFollows) {
    PrintHalfBlock(12);
    EXPECT_EQ(CellAt(1, 1).Glyph, 221);
    EXPECT_EQ(ForegroundAt(1, 1), 0);
    EXPECT_EQ(Screen().Foreground, 12);
}

TEST_F(MeasureScreenTest, FindsColumnsAndTheLastScrollingRow) {
    for (int rows : {25, 50}) {
        StartSimulation({rows});
        Locate(1, 1);
        int columns = 0, last = 0;
        MeasureScreen(columns, last, 1);
        EXPECT_EQ(columns, 80);
        // The last row is kept out of scrolling, so 25 rows give 24 and 50 give 49, while the
        // message still names the full height.
        EXPECT_EQ(last, rows - 1);
        EXPECT_EQ(TrimmedRow(1), "\xFE Screen Dimensions: 80x" + std::to_string(rows));
        EXPECT_EQ(CursorRow(), 2);
    }
}

// What the file may not hold is dropped before the trim, so a text cleaned
// once is left as it is by every later cleaning (a post nobody touched is
// written back byte for byte).
TEST(CleanTextTest, DropsWhatTheFileMayNotHoldThenTrimsBlanks) {
    // "Hello \xce" shows why the order matters: trimming first would find no blank at the end and
    // leave "Hello " once the byte was dropped. Inner blanks stay, so "a \x7f b" keeps both of its
    // own.
    const struct {
        std::string In, Out;
    } cases[] = {
        {"  ab  ", "ab"},        {"a\tb", "ab"},        {"\t  x", "x"},         {"   ", ""},
        {"a~b", "a~b"},          {"\x7f\xfe" "ok", "ok"}, {"", ""},              {"no blanks", "no blanks"},
        {"Hello \xce", "Hello"}, {"\x01 a \x02", "a"},   {" \xb0\xb1 ", ""},    {"a \x7f b", "a  b"},
    };
    for (const auto& c : cases) {
        const std::string once = CleanedText(c.In);
        EXPECT_EQ(once, c.Out) << c.In;
        EXPECT_EQ(CleanedText(once), once) << c.In;
    }
}

TEST(ReplaceTextTest, ReplacesEveryOccurrenceWithoutRescanning) {
    std::string date = "01-05-2000";
    ReplaceText(date, '0', "O");
    EXPECT_EQ(date, "O1-O5-2OOO");
    std::string text = "aXbX";
    // The replacement contains the character searched for; scanning it again would never come to
    // an end.
    ReplaceText(text, 'X', "XX");
    EXPECT_EQ(text, "aXXbXX");
    ReplaceText(text, 'X', "");
    EXPECT_EQ(text, "ab");
}

class ColourTextTest : public PrimitivesTest {};

TEST_F(ColourTextTest, ColoursEachCharacterByItsClass) {
    // The colours are for letters, digits, everything else and the leading \xFE, in that order.
    // The text is 35 characters long, so the cursor stops at column 36.
    ColourText("\xFE Reading Data List #1 [          ]", 15, 11, 7, 10, 0);
    EXPECT_EQ(ForegroundAt(1, 1), 10);
    EXPECT_EQ(ForegroundAt(1, 2), 7);
    EXPECT_EQ(ForegroundAt(1, 3), 15);
    EXPECT_EQ(ForegroundAt(1, 21), 7);   // #
    EXPECT_EQ(ForegroundAt(1, 22), 11);  // 1
    EXPECT_EQ(ForegroundAt(1, 24), 7);   // [
    EXPECT_EQ(CursorColumn(), 36);
    Locate(2, 1);
    ColourText("{x}", 1, 2, 3, 4, 1);
    EXPECT_EQ(RowColours(2).substr(0, 3), "313");
    EXPECT_EQ(CursorRow(), 3);
    // Even an empty text obeys the line end and moves from row 3 to row 4.
    ColourText("", 1, 2, 3, 4, 1);
    EXPECT_EQ(CursorRow(), 4);
}

TEST_F(PauseTest, ANonInterruptiblePauseSwallowsKeys) {
    StartSimulation();
    ScriptKeys("ab");
    Pause(0.1, 0);
    // An empty script proves that the pause took both keys, so neither can reach the next prompt.
    EXPECT_TRUE(ScriptFinished());
    EXPECT_NEAR(SimulatedElapsed(), 0.09, 1e-6);
}

TEST_F(PauseTest, AnInterruptiblePauseEndsAtAKeyAndLeavesIt) {
    StartSimulation();
    ScriptWait(0.4);
    ScriptKeys("q");
    // The key arrives after 0.4 seconds and ends the pause, but it must still be there for
    // ReadKey. With no key left, the second pause runs its full second, giving 1.4.
    Pause(1, 1);
    EXPECT_NEAR(SimulatedElapsed(), 0.4, 1e-6);
    EXPECT_EQ(ReadKey(), "q");
    Pause(1, 1);
    EXPECT_NEAR(SimulatedElapsed(), 1.4, 1e-6);
}

}  // namespace
