#include <gtest/gtest.h>

#include <functional>

#include "platform/text_screen.h"
#include "viewer/text_viewer.h"
#include "viewer/text_viewer_testing.h"
#include "viewer/viewer_buffered_lines.h"
#include "viewer/viewer_line.h"
#include "viewer_fixture.h"

namespace {

// The lines of the mixed files that are not empty are this long, padded with
// spaces past what is shown, so that a run reads the clock for their bytes at
// least every 17 lines: of 17 lines in a row at most 3 are empty.
constexpr size_t MixedLineBytes = 5 * 1024;
static_assert((17 - 3) * MixedLineBytes >= RunOnClockBytes, "the reference run must print every line");

// Lines of every kind the viewer draws differently: blank, highlighted, clipped,
// tabbed, boxed, in white and light cyan.
std::string MixedLines(int count, int keyword_line) {
    std::string text;
    for (int i = 1; i <= count; ++i) {
        std::string line = "Line " + std::to_string(i);
        if (i % 7 == 0) line = "";
        else if (i % 5 == 0) line += " Error and error";
        else if (i % 11 == 0) line += std::string(90, '=');
        else if (i % 13 == 0) line = "\t" + line + "\tafter a tab";
        else if (i % 3 == 0) line = "  \xC4\xC4\xC4 " + line;
        if (i == keyword_line) line += " QUASAR";
        if (!line.empty()) line.resize(MixedLineBytes - 2, ' ');
        text += line + "\r\n";
    }
    return text;
}

class BufferedLinesTest : public ViewerTest {
protected:
    // The screen at the end of the run, once with the lines buffered as the
    // program does, once with the clock running so fast that the buffered lines go
    // out at every reading of it, before any has to give way.
    // Both with a key check on every line and with the checks the terminal skips.
    void ExpectSameScreen(const std::function<void()>& script, bool at_closing) {
        for (bool skip_key_checks : {false, true}) {
            SCOPED_TRACE(skip_key_checks ? "keys looked for now and then" : "keys looked for at every line");
            Restart();
            script();
            Hooks.StopAtLongWaits = at_closing;
            Hooks.SkipKeyChecks = skip_key_checks;
            RunRoutine([this] { ViewTextFile(TheConsole, Viewed, "MIXED.TXT"); });
            std::string buffered = ScreenAsGoldenText();
            std::string status = StatusText(3, 8);
            Restart();
            script();
            Hooks.StopAtLongWaits = at_closing;
            Hooks.SkipKeyChecks = skip_key_checks;
            Hooks.ClockStep = 0.02;
            RunRoutine([this] { ViewTextFile(TheConsole, Viewed, "MIXED.TXT"); });
            EXPECT_EQ(buffered, ScreenAsGoldenText());
            EXPECT_EQ(status, StatusText(3, 8));
        }
    }
    void ExpectSameScreen(const char* keys, bool at_closing) {
        SCOPED_TRACE(keys);
        ExpectSameScreen([keys] { ScriptKeys(keys); }, at_closing);
    }
};

TEST_F(BufferedLinesTest, AnEndRunLeavesTheScreenAsLineByLinePrintingWould) {
    // Runs that hold fewer lines than the area has rows, that drop one line
    // (which only moves the cursor down), and that drop many; begun on the
    // area's second row and on its last.
    for (int count : {10, 20, 21, 100, 1000}) {
        SCOPED_TRACE(count);
        WriteFileBytes("MIXED.TXT", MixedLines(count, 0));
        ExpectSameScreen("error\rE", true);
        ExpectSameScreen("\rE", true);
        ExpectSameScreen(
            [] {
                ScriptKeys("error\r");
                ScriptWait(1);
                ScriptKeys("E");  // at the first page end
            },
            true);
    }
}

TEST_F(BufferedLinesTest, ANextRunStopsOnItsLineWithTheLinesBeforeItInPlace) {
    WriteFileBytes("MIXED.TXT", MixedLines(300, 150));
    ExpectSameScreen("quasar\rN", false);
    EXPECT_EQ(StatusText(3, 8), Dots(3) + "165") << "a page end 16 lines after the keyword line";
    ExpectSameScreen("quasar\rNEE", false);
    EXPECT_EQ(StatusText(3, 8), Dots(5) + "3") << "E, then E again: Normal after line 3";
}

// The lines of a run, of many lengths and in two colours: a new row of the band
// is blanked in the colour the line before it ended in.
void FillLine(ShownLine& line, int number) {
    line.Text = std::to_string(number) + (number % 4 == 0 ? "\tquasar" : "") + std::string(static_cast<size_t>(number % 90), '-');
    line.Colour = static_cast<unsigned char>(number % 2 == 0 ? 11 : 15);
    line.Found = number % 4 == 0;
}

TEST_F(BufferedLinesTest, FlushingBufferedLinesEqualsPrintingEachInItsTurn) {
    ViewerReading reading;
    reading.Search = PrepareKeywordSearch("QUASAR");
    BufferedLines buffered;
    for (int start_row : {5, 6, 12, 21, 22}) {
        for (int count : {1, 5, 18, 19, 20, 25, 40, 100}) {
            SCOPED_TRACE(std::to_string(start_row) + " " + std::to_string(count));
            SetColours(7, 0);
            SetScrollBand(5, 22);
            ClearBand();
            Locate(start_row, 1);
            ShownLine line;
            for (int n = 1; n <= count; ++n) {
                FillLine(line, n);
                PrintShownLine(line, reading.Search);
            }
            std::string printed = ScreenAsGoldenText();

            SetColours(7, 0);
            SetScrollBand(5, 22);
            ClearBand();
            Locate(start_row, 1);
            StartBufferedLines(buffered, reading, 18);
            for (int n = 1; n <= count; ++n) {
                FillLine(NextBufferedSlot(buffered), n);
                StoreBufferedLine(buffered);
            }
            FlushBufferedLines(buffered);
            EXPECT_EQ(ScreenAsGoldenText(), printed);
            EXPECT_EQ(CursorRow(), std::min(start_row + count, 22));
        }
    }
}

}  // namespace
