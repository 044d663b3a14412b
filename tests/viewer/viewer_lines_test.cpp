/*
 * Writes short files, views them with a scripted keyword and Enter, and checks text, colours, tab
 * stops, clipping and match counts on the simulated screen. The tables call Restart before each
 * case so that no program state carries over. The first line of a file stands in row 5, and status
 * columns 30 to 35 hold the match count.
 */
#include <gtest/gtest.h>

#include "viewer/text_viewer.h"
#include "viewer_fixture.h"

namespace {

using ViewerLinesTest = ViewerTest;

std::string Padded(std::string text) {
    text.resize(80, ' ');
    return text;
}

TEST_F(ViewerLinesTest, ColoursAndGlyphsOfOneLine) {
    struct Case {
        const char* Name;
        std::string Line;
        std::string Shown;  // row 5 as the model holds it
        int Colour;         // of the line's first non-blank cell
    };
    // The literal is split after \x07 to keep the b and e of bell out of the hex escape; the
    // length 7 keeps the string from ending at its leading NUL.
    const Case cases[] = {
        {"plain", "Plain text", "Plain text", 15},
        {"box after blanks", "   \xCD\xCD\xCD Title", "   \xCD\xCD\xCD Title", 11},
        {"box", "\xC9\xCD\xBB", "\xC9\xCD\xBB", 11},
        {"tab first", "\tIndented", "        Indented", 15},
        {"bell", "  \x07" "bell", "  \x07" "bell", 11},
        {"nul and high bytes", std::string("\0nul \x80\xFF", 7), std::string("\0nul \x80\xFF", 7), 11},
        {"escape sequence", "\x1b]0;title\x07\x1b[31mred", " ]0;title\x07 [31mred", 11},
        {"form feed", "page\x0c" "two", "page two", 15},
        {"blank", "     ", "", 15},
        {"tilde and delete", "~\x7F", "~\x7F", 15},
    };
    for (const Case& c : cases) {
        Restart();
        WriteFileBytes("ONE.TXT", c.Line + "\r\n");
        ViewToTheEnd("ONE.TXT", "\r");
        EXPECT_EQ(RowText(5), Padded(c.Shown)) << c.Name;
        size_t first = c.Shown.find_first_not_of(' ');
        // A row with nothing shown is read at column 1; the escape sequence starts with a blank,
        // so its colour is read at column 2.
        int column = first == std::string::npos ? 1 : static_cast<int>(first) + 1;
        EXPECT_EQ(ForegroundAt(5, column), c.Colour) << c.Name;
        EXPECT_EQ(TrimmedRow(6), "[End of File]") << c.Name << ": one line is one row";
    }
}

TEST_F(ViewerLinesTest, TabsGoToEightColumnStopsAndNothingPassesColumnEighty) {
    struct Case {
        std::string Line;
        std::string Shown;
    };
    // After 1234567 a tab is one blank, after 12345678 it is eight. After 72 characters it leads
    // to column 81, so YZ is not shown.
    const Case cases[] = {
        {"a\tb\tc", "a       b       c"},
        {"1234567\tX", "1234567 X"},
        {"12345678\tX", "12345678        X"},
        {std::string(10, '\t') + "X", ""},
        {std::string(79, 'x') + "\tY", std::string(79, 'x')},
        {std::string(72, 'x') + "\tYZ", std::string(72, 'x') + "       "},
        {std::string(85, 'x'), std::string(80, 'x')},
    };
    for (const Case& c : cases) {
        Restart();
        WriteFileBytes("TABS.TXT", c.Line + "\r\n" + "next\r\n");
        ViewToTheEnd("TABS.TXT", "\r");
        EXPECT_EQ(RowText(5), Padded(c.Shown)) << c.Line;
        EXPECT_EQ(TrimmedRow(6), "next") << c.Line;
    }
}

TEST_F(ViewerLinesTest, EveryOccurrenceIsCountedAndHighlightedInTheFilesCase) {
    WriteFileBytes("LOG.TXT", "an Error and another error here\r\nERROR at the start\r\nnothing\r\n");
    ViewToTheEnd("LOG.TXT", "  error  \r");
    EXPECT_EQ(TrimmedRow(5), "an Error and another error here");
    // One hex digit stands for each cell: 3 for "an ", 5 for the match, 13 for " and another ", 5
    // for the match, 5 for " here".
    EXPECT_EQ(RowColours(5).substr(0, 31), "fff" "ccccc" "fffffffffffff" "ccccc" "fffff");
    EXPECT_EQ(RowColours(6).substr(0, 6), "cccccf");
    EXPECT_EQ(StatusText(30, 35), Dots(5) + "3");
}

TEST_F(ViewerLinesTest, OccurrencesDoNotOverlapAndStopAtColumnEighty) {
    struct Case {
        std::string Line;
        const char* Keyword;
        const char* Matches;  // M at the end
    };
    // A match is searched for after the end of the last, so AAA holds aa once. After 75 characters
    // error fills columns 76 to 80 and counts; after 78 it would end in column 83.
    const Case cases[] = {
        {"AAA", "aa", "1"},
        {"aAaA", "aa", "2"},
        {std::string(80, 'x') + "error", "error", ""},
        {std::string(78, 'x') + "error", "error", ""},
        {std::string(75, 'x') + "error", "error", "1"},
        {"  padded  ", "padded", "1"},
        {"tab\there", "tab here", ""},
    };
    for (const Case& c : cases) {
        Restart();
        WriteFileBytes("HUNT.TXT", c.Line + "\r\n");
        ViewToTheEnd("HUNT.TXT", std::string(c.Keyword) + "\r");
        std::string m = c.Matches;
        EXPECT_EQ(StatusText(30, 35), Dots(6 - static_cast<int>(m.size())) + m) << c.Line;
    }
}

TEST_F(ViewerLinesTest, AKeywordSplitByAnEscapeIsNotFoundThoughTheEscapeShowsAsABlank) {
    WriteFileBytes("ESC.TXT", "one\x1btwo\r\n");
    ViewToTheEnd("ESC.TXT", "one two\r");
    EXPECT_EQ(TrimmedRow(5), "one two");
    EXPECT_EQ(StatusText(30, 35), Dots(6));
}

TEST_F(ViewerLinesTest, ABlankKeywordMeansNoSearch) {
    std::string text;
    // Twenty lines overfill rows 5 to 22, so the run waits at a page end with the prompt in row
    // 24.
    for (int i = 0; i < 20; ++i) text += "a b\r\n";
    WriteFileBytes("SPACES.TXT", text);
    View("SPACES.TXT", "   \r");
    EXPECT_EQ(TrimmedRow(24), "[A]uto  [E]nd");
    EXPECT_EQ(StatusText(30, 35), Dots(6));
}

}  // namespace
