#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <set>

#include "viewer/text_viewer.h"
#include "viewer/text_viewer_testing.h"
#include "viewer/viewer_status.h"
#include "viewer_fixture.h"

namespace {

using ViewerStatusTest = ViewerTest;

// Lines of `width` characters and a CR LF each.
std::string FixedLines(int count, int width) {
    std::string text;
    for (int i = 0; i < count; ++i) text += std::string(static_cast<size_t>(width), 'x') + "\r\n";
    return text;
}

TEST(ViewerStatusValues, KilobytesAndPercentages) {
    struct Case {
        std::int64_t Length, Position, Left, Read, Percent;
    };
    const Case cases[] = {
        {1000, 1001, 0, 0, 100},  // a 1000-byte file at its end keeps both fields at 0
        {10, 11, 0, 0, 110},      // small files end above 100
        {4000, 1701, 2, 1, 42},
        {2048, 1, 1, 0, 0},
        {500, 2001, 0, 1, 100},   // the file shrank under the reader: as long as what was read
        {0, 1, 0, 0, 100},        // emptied before anything was read: no division by zero
        {0, 172, 0, 0, 100},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(KilobytesLeft(c.Length, c.Position), c.Left) << c.Length << " " << c.Position;
        EXPECT_EQ(KilobytesRead(c.Position), c.Read) << c.Position;
        EXPECT_EQ(PercentRead(c.Length, c.Position), c.Percent) << c.Length << " " << c.Position;
    }
}

TEST_F(ViewerStatusTest, TheStatusLineAtTheFirstPageEnd) {
    WriteFileBytes("FIFTY.TXT", NumberedLines(50));  // 441 bytes
    View("FIFTY.TXT", "\r");
    EXPECT_EQ(TextAt(3, 1, 63), "T:" + Dots(4) + "17 R:" + Dots(4) + "17 B:" + Dots(6) + " M:" + Dots(6) +
                                    " BL:" + Dots(5) + "k BR:" + Dots(5) + "k [" + Dots(1) + "32%] ");
    EXPECT_EQ(RowColours(3).substr(0, 12), "b98888ff9b98");
    EXPECT_EQ(ForegroundAt(3, 45), 11) << "the k";
    EXPECT_EQ(ForegroundAt(3, 61), 15) << "the per cent sign";
    // 145 of 441 bytes: four of eleven cells, the leading one in the edge colour.
    EXPECT_EQ(TextAt(3, 64, 74), std::string(11, '\xFE'));
    EXPECT_EQ(RowColours(3).substr(63, 11), "fffb8888888");
    EXPECT_EQ(TrimmedRow(24), "[A]uto  [E]nd");
}

TEST_F(ViewerStatusTest, CountsOfLinesBlankLinesAndText) {
    WriteFileBytes("MIXED.TXT", "a\r\n\r\n    \r\n\tb\r\n\x0c\r\n");
    ViewToTheEnd("MIXED.TXT", "\r");
    EXPECT_EQ(StatusText(3, 8), Dots(5) + "5");
    EXPECT_EQ(StatusText(12, 17), Dots(5) + "3") << "a tab or a form feed is text";
    EXPECT_EQ(StatusText(21, 26), Dots(5) + "2");
    EXPECT_EQ(StatusText(30, 35), Dots(6)) << "no keyword: M keeps its dots";
}

TEST_F(ViewerStatusTest, KilobyteFieldsStayDottedWhileTheyAreZero) {
    WriteFileBytes("THOUSAND.TXT", FixedLines(10, 98));
    ViewToTheEnd("THOUSAND.TXT", "\r");
    EXPECT_EQ(StatusText(37, 63), "BL:" + Dots(5) + "k BR:" + Dots(5) + "k [100%] ");

    WriteFileBytes("TEN.TXT", "123456789\n");
    Restart();
    ViewToTheEnd("TEN.TXT", "\r");
    EXPECT_EQ(StatusText(57, 62), "[110%]");
}

TEST_F(ViewerStatusTest, KilobytesLeftAndRead) {
    WriteFileBytes("FOURK.TXT", FixedLines(40, 98));
    View("FOURK.TXT", "\r");
    EXPECT_EQ(StatusText(37, 55), "BL:" + Dots(4) + "2k BR:" + Dots(4) + "1k");
    EXPECT_EQ(StatusText(58, 61), Dots(1) + "42%");
}

TEST_F(ViewerStatusTest, ANarrowerNumberBringsTheTemplateBack) {
    // 300 lines of 1000 bytes: BL is 275 when End starts and 0 at the end, with no refresh between.
    WriteFileBytes("BIG.TXT", FixedLines(300, 998));
    ScriptKeys("\r");
    KeysAtPageEnds("E");
    ViewToTheEnd("BIG.TXT", "");
    EXPECT_EQ(StatusText(37, 45), "BL:" + Dots(4) + "0k");
    EXPECT_EQ(ForegroundAt(3, 42), 8);
    EXPECT_EQ(StatusText(47, 55), "BR:" + Dots(2) + "292k");
}

// A status of its own, for a file of 1000 bytes that is not open.
struct StatusParts {
    ViewerStatus Status;
    ViewerReading Reading;
    LineCounts Counts;
    std::string Label;
    StatusParts() { Status.FileLength = 1000; }
    void Refresh() { RefreshViewerStatus(Status, Counts, Reading, Label); }
};

TEST_F(ViewerStatusTest, OnlyChangedFieldsAreWritten) {
    StatusParts v;
    v.Reading.Consumed = 99;
    v.Counts.Lines = 3;
    v.Counts.Text = 3;
    DrawStatusTemplate(TheConsole);
    v.Refresh();
    EXPECT_EQ(StatusText(1, 8), "T:" + Dots(5) + "3");
    EXPECT_EQ(StatusText(58, 61), Dots(1) + "10%");
    // Cells overwritten behind its back stay as they are while the values stand still.
    Locate(3, 8);
    PrintText("Z");
    Locate(3, 64);
    PrintText("ZZ");
    v.Refresh();
    EXPECT_EQ(StatusText(8, 8), "Z");
    EXPECT_EQ(StatusText(64, 65), "ZZ") << "the bar is redrawn only for a new percentage";
    v.Counts.Lines = 4;
    v.Reading.Consumed = 199;
    v.Refresh();
    EXPECT_EQ(StatusText(8, 8), "4");
    EXPECT_EQ(StatusText(64, 65), "\xFE\xFE");
    EXPECT_EQ(StatusText(12, 17), Dots(5) + "3") << "R did not change";
}

TEST(ViewerStatusValues, ACountTooLongForItsRoomIsShortened) {
    struct Case {
        std::int64_t Value;
        int Room;
        const char* Shown;
    };
    const Case cases[] = {
        {0, 8, "0"},
        {1234567, 8, "1234567"},      // over the label, as far as the blank before it
        {99999999, 8, "99999999"},
        {100000000, 8, "100M"},
        {100000001, 8, "100M"},
        {123456789012, 8, "123456M"},
        {999999999999999, 8, "999999G"},
        {INT64_MAX, 8, "9223372T"},
        {200, 4, "200"},
        {9999, 4, "9999"},
    };
    for (const Case& c : cases) EXPECT_EQ(StatusNumberText(c.Value, c.Room), c.Shown) << c.Value;
}

// Counts of nine digits and more never run together: each keeps to its field
// and its label, and a blank stays before the next label.
TEST_F(ViewerStatusTest, NineDigitCountsStayApart) {
    StatusParts v;
    v.Status.FileLength = 120000000000;
    v.Reading.Consumed = 2000000000;
    v.Counts.Lines = 100000001;
    v.Counts.Text = 123456789;
    v.Counts.Blank = 12345678;
    v.Counts.Matches = 1234567;
    DrawStatusTemplate(TheConsole);
    v.Refresh();
    EXPECT_EQ(TextAt(3, 1, 63), "T:" + Dots(2) + "100M R:" + Dots(2) + "123M 12345678 M1234567 BL:" + Dots(1) + "115Mk B1953125k [" +
                                    Dots(2) + "1%] ");
    EXPECT_TRUE(MatchesGoldenScreen("viewer_status_long_counts"));
    // Narrower again: the template comes back where the longer numbers stood.
    v.Counts.Blank = 5;
    v.Counts.Matches = 6;
    v.Refresh();
    EXPECT_EQ(TextAt(3, 19, 36), "B:" + Dots(5) + "5 M:" + Dots(5) + "6 ");
}

TEST_F(ViewerStatusTest, TheModeLabel) {
    StatusParts v;
    DrawStatusTemplate(TheConsole);
    v.Label = " Auto";
    v.Refresh();
    EXPECT_EQ(TextAt(3, 75, 80), " Auto ");
    EXPECT_EQ(ForegroundAt(3, 76), 13);
    v.Label = " End";
    v.Refresh();
    EXPECT_EQ(TextAt(3, 75, 80), " End  ");
    v.Label.clear();
    v.Refresh();
    EXPECT_EQ(TextAt(3, 75, 80), "      ");
}

TEST_F(ViewerStatusTest, ARefreshLeavesTheCursorAtTheStartOfItsRow) {
    StatusParts v;
    v.Counts.Lines = 1;
    DrawStatusTemplate(TheConsole);
    SetScrollBand(5, 22);
    Locate(12, 1);
    v.Refresh();
    EXPECT_EQ(CursorRow(), 12);
    EXPECT_EQ(CursorColumn(), 1);
    EXPECT_EQ(Screen().BandTop, 5);
    EXPECT_EQ(Screen().BandBottom, 22);
}

// The T field as the terminal could paint it during an End run.
std::set<std::string> TextsOfT;
void SampleT() {
    if (CurrentViewing().Run.Pace.Mode == ViewMode::End) TextsOfT.insert(TextAt(3, 3, 8));
}

TEST_F(ViewerStatusTest, EndModeRefreshesAboutOnceASecond) {
    // Ten seconds of lines, the clock read every quarter of a second.
    const int lines = 40 * RunOnClockLines;
    WriteFileBytes("LONG.TXT", NumberedLines(lines));
    TextsOfT.clear();
    Hooks.OnBusy = SampleT;
    Hooks.ClockStep = 0.25;
    ViewToTheEnd("LONG.TXT", "\rE");
    EXPECT_GE(TextsOfT.size(), 8u);
    EXPECT_LE(TextsOfT.size(), 12u);
    std::string count = std::to_string(lines);
    EXPECT_EQ(StatusText(3, 8), Dots(6 - static_cast<int>(count.size())) + count);
}

// A live log: a line is added while the viewer waits at the first page end.
bool Grown = false;
void GrowAtFirstPageEnd() {
    if (Grown || CurrentViewing().Run.Counts.Lines != 17) return;
    Grown = true;
    std::ofstream("GROWING.TXT", std::ios::binary | std::ios::app) << std::string(2829, 'y') << "\r\n";
}

TEST_F(ViewerStatusTest, AFileThatGrowsWhileShown) {
    WriteFileBytes("GROWING.TXT", NumberedLines(20));  // 171 bytes
    Grown = false;
    Hooks.OnWait = GrowAtFirstPageEnd;
    ScriptKeys("\r");
    ScriptWait(1);
    ScriptKeys("EE");  // End after line 18, Normal again after line 19
    View("GROWING.TXT", "");
    // 163 of 3002 bytes: 5 %, and the 8 of 84 % is gone.
    EXPECT_EQ(StatusText(57, 62), "[" + Dots(2) + "5%]");
    EXPECT_EQ(ForegroundAt(3, 59), 8);
    EXPECT_EQ(StatusText(40, 45), Dots(4) + "2k");

    Restart();
    ScriptKeys("\r");
    KeysAtPageEnds(" ");
    ViewToTheEnd("GROWING.TXT", "");
    EXPECT_EQ(StatusText(3, 8), Dots(4) + "21") << "the added line is shown";
}

void EmptyAtFirstPageEnd() {
    if (CurrentViewing().Run.Counts.Lines == 17) truncate("SHRINKING.TXT", 0);
}

TEST_F(ViewerStatusTest, AFileEmptiedWhileShown) {
    WriteFileBytes("SHRINKING.TXT", NumberedLines(20));
    Hooks.OnWait = EmptyAtFirstPageEnd;
    ScriptKeys("\r");
    KeysAtPageEnds(" ");
    RunOutcome outcome = ViewToTheEnd("SHRINKING.TXT", "");
    EXPECT_TRUE(outcome.WaitingForKey);
    EXPECT_EQ(TrimmedRow(22), "[End of File]");
    EXPECT_EQ(StatusText(40, 44), Dots(5));
    EXPECT_EQ(StatusText(57, 62), "[100%]") << "as long as what was read";
}

}  // namespace
