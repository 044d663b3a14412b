/*
 * Checks what happens when the terminal and the screen model differ in size. One group covers the
 * 80x25 minimum and the wrapping or cutting of the notice for smaller terminals; the other covers
 * which model rows a shorter terminal shows. Joined, Range and Concat serve to state the expected
 * results briefly.
 */
#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

#include "terminal/terminal_size.h"

namespace {

TEST(TerminalSize, TheLeastSizeIsAlways80x25) {
    // Either dimension alone is enough to fail: 200x24 is too small for its one missing row.
    const struct {
        int Width, Height;
        bool TooSmall;
    } cases[] = {{80, 25, false}, {120, 40, false}, {79, 25, true}, {80, 24, true}, {30, 10, true}, {200, 24, true}};
    for (const auto& c : cases) EXPECT_EQ(TerminalSizeTooSmall(c.Width, c.Height), c.TooSmall) << c.Width << "x" << c.Height;
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    // One space stands for each line break, so the joined text equals the whole sentence only if
    // wrapping replaced single spaces and lost no word.
    for (const std::string& line : lines) text += (text.empty() ? "" : " ") + line;
    return text;
}

// Every word of the notice, the size it needs whole, on every terminal down to 30x10.
TEST(TerminalSize, TheNoticeFitsItsTerminal) {
    // With a five-character size the notice is 55 characters long, so it fits one line at width 60
    // but needs two at width 54.
    const struct {
        int Width, Height;
        size_t Lines;
    } cases[] = {{79, 24, 1}, {60, 20, 1}, {54, 10, 2}, {40, 10, 2}, {30, 10, 2}, {30, 25, 2}, {200, 24, 1}};
    for (const auto& c : cases) {
        std::vector<std::string> lines = SizeNoticeLines(c.Width, c.Height);
        std::string now = std::to_string(c.Width) + "x" + std::to_string(c.Height);
        SCOPED_TRACE(now);
        EXPECT_EQ(Joined(lines), "bvconfig needs a terminal of at least 80x25 (now " + now + ")");
        EXPECT_EQ(lines.size(), c.Lines);
        for (const std::string& line : lines) EXPECT_LE(line.size(), static_cast<size_t>(c.Width)) << line;
    }
}

TEST(TerminalSize, ANoticeOnATinyTerminalIsTruncatedToIt) {
    // Six columns cut "bvconfig" to "bvconf", and the words beyond the second row are dropped.
    std::vector<std::string> lines = SizeNoticeLines(6, 2);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "bvconf");
    EXPECT_EQ(lines[1], "needs");
    // Even a terminal of no size gets one line, so the result is not empty.
    EXPECT_EQ(SizeNoticeLines(0, 0).size(), 1u);
}

// Both ends are included: Range(5, 22) holds 18 rows. Last must not be below first - 1, or the
// size wraps round to a huge number.
std::vector<int> Range(int first, int last) {
    std::vector<int> rows(static_cast<size_t>(last - first + 1));
    std::iota(rows.begin(), rows.end(), first);
    return rows;
}

std::vector<int> Concat(std::vector<int> a, const std::vector<int>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// A model made for 40 rows on a terminal of 25: the frame's four rows at the top and
// three at the bottom, and eighteen rows of the work area between them.
TEST(TerminalSize, AShorterTerminalShowsTheFrameAndAsMuchOfTheWorkAreaAsFits) {
    const PinnedRows frame = {4, 3};
    // The 25 rows less 7 pinned leave 18 for the work area. It starts at row 5 and moves just far
    // enough to end on the cursor: at row 30 it shows 30 - 18 + 1 = 13 to 30. A cursor on a pinned
    // row, such as 3 or 39, does not move it. With nothing pinned all 25 rows follow the cursor,
    // giving 6 to 30.
    const struct {
        const char* Case;
        int ModelRows, TerminalRows;
        PinnedRows Pinned;
        int Cursor;
        std::vector<int> Shown;
    } cases[] = {
        {"the terminal has the rows", 25, 25, frame, 3, Range(1, 25)},
        {"taller than the model", 25, 40, frame, 3, Range(1, 25)},
        {"cursor on the menu bar", 40, 25, frame, 3, Concat(Concat(Range(1, 4), Range(5, 22)), Range(38, 40))},
        {"cursor in the first rows of the work area", 40, 25, frame, 22,
         Concat(Concat(Range(1, 4), Range(5, 22)), Range(38, 40))},
        {"cursor below them", 40, 25, frame, 30, Concat(Concat(Range(1, 4), Range(13, 30)), Range(38, 40))},
        {"cursor on the work area's last row", 40, 25, frame, 37, Concat(Concat(Range(1, 4), Range(20, 37)), Range(38, 40))},
        {"cursor on the status row", 40, 25, frame, 39, Concat(Concat(Range(1, 4), Range(5, 22)), Range(38, 40))},
        {"one row short", 26, 25, frame, 3, Concat(Range(1, 22), Range(24, 26))},
        {"nothing pinned", 40, 25, {}, 30, Range(6, 30)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VisibleModelRows(c.ModelRows, c.TerminalRows, c.Pinned, c.Cursor), c.Shown) << c.Case;
}

}  // namespace
