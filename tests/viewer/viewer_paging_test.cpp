/*
 * Checks how the viewer pages through a file: how many lines it shows before a wait, what each key
 * does at a page end and in each mode, and how a viewing closes. Text runs on rows 5 to 21, with
 * the cursor on row 22 during a wait. Most files are numbered lines, so row 21 tells how far a run
 * came, and status columns 3 to 8 give the same count. Where a test needs a key at a page end, the
 * script lets time pass first, so that the key arrives during the wait.
 */
#include <gtest/gtest.h>

#include "platform/keyboard.h"
#include "viewer/text_viewer.h"
#include "viewer_fixture.h"

namespace {

using ViewerPagingTest = ViewerTest;

// Rows 5 to 21 hold these lines, in order.
void ExpectPageFrom(int first_line) {
    for (int row = 5; row <= 21; ++row)
        EXPECT_EQ(TrimmedRow(row), "Line " + std::to_string(first_line + row - 5)) << "row " << row;
}

TEST_F(ViewerPagingTest, TheFirstPageShowsSeventeenLinesAndWaits) {
    WriteFileBytes("FIFTY.TXT", NumberedLines(50));
    RunOutcome outcome = View("FIFTY.TXT", "\r");
    EXPECT_TRUE(outcome.WaitingForKey);
    ExpectPageFrom(1);
    EXPECT_EQ(TrimmedRow(22), "");
    // The cursor waits on the empty last row of the band, so the next line is printed there and
    // scrolls the page up.
    EXPECT_EQ(CursorRow(), 22);
    EXPECT_EQ(CursorColumn(), 1);
    EXPECT_EQ(Screen().BandTop, 5);
    EXPECT_EQ(Screen().BandBottom, 22);
}

TEST_F(ViewerPagingTest, LaterPagesScrollInSixteenLinesKeepingTheLastOne) {
    WriteFileBytes("FIFTY.TXT", NumberedLines(50));
    ScriptKeys("\r");
    KeysAtPageEnds(" ");
    RunOutcome outcome = View("FIFTY.TXT", "");
    EXPECT_TRUE(outcome.WaitingForKey);
    ExpectPageFrom(17);
    EXPECT_EQ(StatusText(3, 8), Dots(4) + "33");

    Restart();
    ScriptKeys("\r");
    KeysAtPageEnds("  ");
    View("FIFTY.TXT", "");
    ExpectPageFrom(33);
}

TEST_F(ViewerPagingTest, AFileOfExactlyOnePageWaitsBeforeItsEnd) {
    WriteFileBytes("PAGE.TXT", NumberedLines(17));
    RunOutcome outcome = View("PAGE.TXT", "\r");
    EXPECT_TRUE(outcome.WaitingForKey) << "the page-end wait comes first";
    EXPECT_EQ(TrimmedRow(22), "");

    Restart();
    ScriptKeys("\r");
    KeysAtPageEnds(" ");
    outcome = ViewToTheEnd("PAGE.TXT", "");
    EXPECT_TRUE(outcome.WaitingForKey);
    EXPECT_EQ(TrimmedRow(21), "Line 17");
    EXPECT_EQ(TrimmedRow(22), "[End of File]");
}

TEST_F(ViewerPagingTest, AnEightyColumnLineOnTheLastRowScrollsOnce) {
    std::string text;
    for (int i = 1; i <= 20; ++i) {
        std::string line = std::to_string(i);
        line.resize(80, 'x');
        text += line + "\r\n";
    }
    WriteFileBytes("WIDE.TXT", text);
    ScriptKeys("\r");
    KeysAtPageEnds(" ");
    ViewToTheEnd("WIDE.TXT", "");
    EXPECT_EQ(TextAt(18, 1, 3), "17x");
    EXPECT_EQ(TextAt(19, 1, 3), "18x");
    EXPECT_EQ(TextAt(21, 1, 3), "20x");
    EXPECT_EQ(TrimmedRow(22), "[End of File]");
}

TEST_F(ViewerPagingTest, AKeyAtAPageEndEndsTheWaitAndActsAfterTheNextLine) {
    WriteFileBytes("FIFTY.TXT", NumberedLines(50));
    ScriptKeys("\r");
    KeysAtPageEnds("\x1b");
    RunOutcome outcome = ViewToTheEnd("FIFTY.TXT", "");
    EXPECT_TRUE(outcome.WaitingForKey);
    EXPECT_EQ(TrimmedRow(21), "Line 18") << "one more line, then the end";
    EXPECT_EQ(TrimmedRow(22), "[End of File]");
    EXPECT_EQ(StatusText(3, 8), Dots(4) + "18");

    Restart();
    ScriptKeys("\r");
    KeysAtPageEnds("E");
    ViewToTheEnd("FIFTY.TXT", "");
    EXPECT_EQ(TrimmedRow(21), "Line 50") << "E after line 18 runs on to the end";
}

TEST_F(ViewerPagingTest, EscEndsEveryMode) {
    WriteFileBytes("FIFTY.TXT", NumberedLines(50));
    struct Case {
        const char* Mode;
        const char* Keys;  // the first at the page end, the rest read after the lines that follow
        const char* LastLine;
        const char* Label;
    };
    const Case cases[] = {
        {"Normal", "\x1b", "Line 18", "     "},
        {"Auto", "A\x1b", "Line 19", " Auto"},
        {"Next", "N\x1b", "Line 19", " Next"},
        {"End", "E\x1b", "Line 19", " End "},
    };
    for (const Case& c : cases) {
        Restart();
        // Next works only with a keyword. This one is not in the file, so no match ends the mode
        // before the Esc does.
        ScriptKeys("zzz\r");
        ScriptWait(1);
        ScriptKeys(c.Keys);
        RunOutcome outcome = ViewToTheEnd("FIFTY.TXT", "");
        EXPECT_TRUE(outcome.WaitingForKey) << c.Mode;
        EXPECT_EQ(TrimmedRow(21), c.LastLine) << c.Mode;
        EXPECT_EQ(TrimmedRow(22), "[End of File]") << c.Mode;
        EXPECT_EQ(TrimmedRow(24), "") << c.Mode << ": the key menu is removed";
        // The closing text covers columns 64 to 78 and the mode label stands in 75 to 79, so only
        // its fifth character is left: the o of Auto, or the blank after End.
        EXPECT_EQ(TextAt(3, 64, 79), std::string("[BrivView 1.O] ") + c.Label[4]) << c.Mode;
    }
}

TEST_F(ViewerPagingTest, AModeKeyPressedAgainPausesRightAfterTheCurrentLine) {
    WriteFileBytes("FIFTY.TXT", NumberedLines(50));
    for (const char* keys : {"NN", "EE", "AA"}) {
        Restart();
        ScriptKeys("zzz\r");
        ScriptWait(1);
        ScriptKeys(keys);
        RunOutcome outcome = View("FIFTY.TXT", "");
        EXPECT_TRUE(outcome.WaitingForKey) << keys;
        EXPECT_EQ(TrimmedRow(21), "Line 19") << keys;
        EXPECT_EQ(StatusText(3, 8), Dots(4) + "19") << keys;
        EXPECT_EQ(TextAt(3, 75, 79), "     ") << keys << ": back to Normal";
    }
}

TEST_F(ViewerPagingTest, NextRunsOnToTheLineWithTheKeyword) {
    WriteFileBytes("HUNDRED.TXT", NumberedLines(100));
    ScriptKeys("line 60\r");
    KeysAtPageEnds("N");
    RunOutcome outcome = View("HUNDRED.TXT", "");
    EXPECT_TRUE(outcome.WaitingForKey);
    // Line 18 was counted before N; line 60 goes on with the 15 left of that page.
    EXPECT_EQ(TrimmedRow(21), "Line 74");
    EXPECT_EQ(TextAt(7, 1, 7), "Line 60");
    EXPECT_EQ(ForegroundAt(7, 1), 12);
    EXPECT_EQ(StatusText(30, 35), Dots(5) + "1");
    EXPECT_EQ(TextAt(3, 75, 79), "     ");
}

TEST_F(ViewerPagingTest, NWithoutAKeywordIsIgnored) {
    WriteFileBytes("FIFTY.TXT", NumberedLines(50));
    ScriptKeys("\r");
    // The key still ends the wait, so the next page comes as it would after a space, with no
    // change of mode.
    KeysAtPageEnds("N");
    View("FIFTY.TXT", "");
    EXPECT_EQ(TrimmedRow(24), "[A]uto  [E]nd");
    ExpectPageFrom(17);
    EXPECT_EQ(TextAt(3, 75, 79), "     ");
}

TEST_F(ViewerPagingTest, AutoPagesWithAOneSecondPause) {
    WriteFileBytes("FIFTY.TXT", NumberedLines(50));
    ScriptKeys("\r");
    KeysAtPageEnds("A");
    RunOutcome outcome = ViewToTheEnd("FIFTY.TXT", "");
    EXPECT_TRUE(outcome.WaitingForKey);
    EXPECT_EQ(TrimmedRow(21), "Line 50");
    EXPECT_EQ(TextAt(3, 79, 79), "o") << "the closing text covers all but the last letter of Auto";
    // One second for the key, then the Auto page ends after lines 33 and 49, then the 0.7-second pause.
    EXPECT_NEAR(SimulatedElapsed(), 1 + 2 + 0.69, 0.02);
}

TEST_F(ViewerPagingTest, TheClosingStepsSwallowTypedKeysAndLeaveTheLastOne) {
    WriteFileBytes("SHORT.TXT", NumberedLines(5));
    ScriptKeys("\r");
    // The pause begins at once, as five lines do not fill a page, so 0.3 seconds falls inside it
    // and 1.3 falls in the long wait after it.
    ScriptWait(0.3);
    ScriptKeys("q");  // during the 0.7-second pause: thrown away
    ScriptWait(1);
    ScriptKeys("R");  // during the 59-second wait: left for the viewer menu
    RunOutcome outcome = View("SHORT.TXT", "");
    EXPECT_TRUE(outcome.Returned);
    // The viewing ends when R arrives, at 0.3 + 1 seconds; the q before it has neither shortened
    // the pause nor stayed in the queue.
    EXPECT_NEAR(SimulatedElapsed(), 1.3, 0.02);
    EXPECT_EQ(ReadKey(), "R");
    EXPECT_EQ(TrimmedRow(3), "") << "row 3 is cleared on the way out";
    EXPECT_EQ(TrimmedRow(10), "[End of File]") << "the last page stays until the menu redraws";
    EXPECT_EQ(Screen().BandTop, 1);
    EXPECT_EQ(Screen().BandBottom, 24);
}

TEST_F(ViewerPagingTest, WithoutAKeyTheClosingWaitLastsFiftyNineSeconds) {
    WriteFileBytes("SHORT.TXT", NumberedLines(5));
    RunOutcome outcome = View("SHORT.TXT", "\r");
    EXPECT_TRUE(outcome.Returned);
    // The pause comes first and then the whole long wait, after which the viewer returns by
    // itself.
    EXPECT_NEAR(SimulatedElapsed(), 0.69 + 59, 0.02);
}

TEST_F(ViewerPagingTest, TheClosingScreen) {
    WriteFileBytes("SHORT.TXT", NumberedLines(5));
    ViewToTheEnd("SHORT.TXT", "\r");
    // Five lines take rows 5 to 9, so the end text is on row 10.
    EXPECT_EQ(TrimmedRow(10), "[End of File]");
    // Brackets and the full stop are in the dark colour 5, letters and the digit in the bright 13,
    // in both texts.
    EXPECT_EQ(ForegroundAt(10, 1), 5);
    EXPECT_EQ(ForegroundAt(10, 2), 13);
    EXPECT_EQ(TextAt(3, 64, 78), "[BrivView 1.O] ");
    EXPECT_EQ(ForegroundAt(3, 65), 13);
    EXPECT_EQ(ForegroundAt(3, 74), 13) << "the digit";
    EXPECT_EQ(ForegroundAt(3, 75), 5);
    EXPECT_EQ(TrimmedRow(24), "");
}

}  // namespace
