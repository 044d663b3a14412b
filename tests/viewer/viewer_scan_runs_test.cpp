#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "viewer/text_viewer.h"
#include "viewer/text_viewer_testing.h"
#include "viewer/viewer_reading.h"
#include "viewer_fixture.h"

namespace {

// What the viewer must make of a file, worked out the plain way: lines to CR LF,
// LF or CR, a last line without a line end, a run of Ctrl-Z at the very end
// taken away, each line cut to its first 80 bytes.
struct Reading {
    std::int64_t Lines = 0, Text = 0, Blank = 0, Matches = 0;
    std::vector<std::string> WithinLimit;
};

std::string Upper(std::string text, bool blank_controls) {
    for (char& c : text) {
        if (blank_controls && (c == 12 || c == 27)) c = ' ';
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    }
    return text;
}

Reading ReadThePlainWay(std::string bytes, const std::string& keyword) {
    size_t last_end = bytes.find_last_of("\r\n");
    size_t tail = last_end == std::string::npos ? 0 : last_end + 1;
    size_t marks = bytes.find_last_not_of('\x1a');
    if (marks == std::string::npos || marks < tail) {
        bytes.resize(tail);
    } else {
        bytes.resize(marks + 1);
    }
    Reading reading;
    for (size_t at = 0; at < bytes.size();) {
        size_t stop = bytes.find_first_of("\r\n", at);
        if (stop == std::string::npos) stop = bytes.size();
        std::string line = bytes.substr(at, std::min<size_t>(stop - at, 80));
        at = stop + (stop + 1 < bytes.size() && bytes[stop] == '\r' && bytes[stop + 1] == '\n' ? 2 : 1);
        ++reading.Lines;
        if (line.find_first_not_of(' ') == std::string::npos) {
            ++reading.Blank;
        } else {
            ++reading.Text;
        }
        if (!keyword.empty() && Upper(line, false).find(keyword) != std::string::npos) {
            std::string shown = Upper(line, true);
            for (size_t hit = shown.find(keyword); hit != std::string::npos; hit = shown.find(keyword, hit + keyword.size()))
                ++reading.Matches;
        }
        reading.WithinLimit.push_back(line);
    }
    return reading;
}

// A row as the viewer shows a line of printable bytes and tabs.
std::string WithTabsExpanded(const std::string& line) {
    std::string row;
    for (char c : line) {
        if (c != '\t') {
            row += c;
            continue;
        }
        do row += ' ';
        while (row.size() % 8 != 0);
    }
    row.resize(80, ' ');
    return row;
}

class ViewerScanRunsTest : public ViewerTest {
protected:
    // Views the file to its end with these keys and holds the counts to the plain
    // reading, and the last lines of the work area to the last lines of the file.
    void ExpectReading(const std::string& bytes, const std::string& keyword, const std::string& keys,
                       const std::string& label, bool skip_key_checks = false) {
        SCOPED_TRACE(label);
        Restart();
        Hooks.SkipKeyChecks = skip_key_checks;
        WriteFileBytes("SCAN.TXT", bytes);
        ScriptKeys(keyword + "\r");
        KeysAtPageEnds(keys);
        ViewToTheEnd("SCAN.TXT", "");
        Reading expected = ReadThePlainWay(bytes, Upper(keyword, false));
        EXPECT_EQ(CurrentViewing().Run.Counts.Lines, expected.Lines);
        EXPECT_EQ(CurrentViewing().Run.Counts.Text, expected.Text);
        EXPECT_EQ(CurrentViewing().Run.Counts.Blank, expected.Blank);
        EXPECT_EQ(CurrentViewing().Run.Counts.Matches, expected.Matches);
        EXPECT_EQ(static_cast<size_t>(CurrentViewing().Reading.Consumed), bytes.size()) << "every byte is taken";
        // The file's lines are plain text and tabs, so a row shows the bytes within the limit as they are.
        int rows = std::min<int>(static_cast<int>(expected.WithinLimit.size()), 17);
        int end_row = TrimmedRow(22) == "[End of File]" ? 22 : 5 + static_cast<int>(expected.WithinLimit.size());
        for (int i = 1; i <= rows; ++i) {
            std::string line = WithTabsExpanded(expected.WithinLimit[expected.WithinLimit.size() - static_cast<size_t>(i)]);
            ASSERT_EQ(RowText(end_row - i), line) << "row " << end_row - i;
        }
    }
    // The same file run through in End, in Next with a keyword it never holds, and in Auto.
    void ExpectEveryRun(const std::string& bytes, const std::string& keyword, const std::string& label) {
        ExpectReading(bytes, keyword, "E", label + ", End");
        ExpectReading(bytes, "zzzzz", "N", label + ", Next");
        // Key checks left out as the terminal leaves them out: the run takes many lines at once.
        ExpectReading(bytes, keyword, "E", label + ", End, keys looked for now and then", true);
        ExpectReading(bytes, "zzzzz", "N", label + ", Next, keys looked for now and then", true);
        ExpectReading(bytes, keyword, "A", label + ", Auto");
    }
};

// Printable lines of every length up to 200, some with the keyword in one case
// or another at any place, some blank, ended in CR LF, LF or CR at random.
std::string MixedFile(std::mt19937& random, size_t size, const std::string& keyword) {
    std::string bytes;
    const char* ends[] = {"\r\n", "\n", "\r"};
    while (bytes.size() < size) {
        size_t length = random() % 200;
        std::string line(length, ' ');
        for (char& c : line) c = random() % 5 == 0 ? ' ' : static_cast<char>('a' + random() % 26);
        if (random() % 4 == 0 && length >= keyword.size()) {
            std::string planted = random() % 2 ? keyword : Upper(keyword, false);
            line.replace(random() % (length - keyword.size() + 1), keyword.size(), planted);
        }
        if (random() % 9 == 0) line = std::string(random() % 5, ' ');
        bytes += line + ends[random() % 3];
    }
    return bytes;
}

TEST_F(ViewerScanRunsTest, LinesAcrossTheReadBufferAreReadAsTheyStand) {
    std::mt19937 random(1);
    // Three buffers' worth of lines, so some straddle each edge of the buffer.
    std::string bytes = MixedFile(random, 3 * ViewerReadBuffer, "echo");
    ExpectEveryRun(bytes, "echo", "mixed");
    ExpectEveryRun(bytes.substr(0, bytes.size() - 1), "echo", "without its last line end");
}

TEST_F(ViewerScanRunsTest, TheBufferEdgeFallsInEveryPartOfALine) {
    const size_t edge = ViewerReadBuffer;
    struct Case {
        const char* Name;
        size_t LineEndAt;  // where the line before the edge ends, from the edge
        const char* End;
    };
    // A CR LF split by the edge; a line end just before it, right at it, just after it.
    const Case cases[] = {
        {"CR LF split", 1, "\r\n"}, {"CR last", 1, "\r"},  {"LF last", 1, "\n"},
        {"LF first", 0, "\n"},      {"CR LF first", 0, "\r\n"}, {"CR first", 0, "\r"},
        {"one before", 2, "\r\n"},  {"keyword split", 40, "\r\n"},
    };
    for (const Case& c : cases) {
        std::string filler(99, 'f');
        std::string bytes;
        while (bytes.size() + 101 < edge - c.LineEndAt - 200) bytes += filler + "\r\n";
        std::string last(edge - c.LineEndAt - bytes.size(), 'g');
        // The keyword of the long line ends at byte 80 of it, the length limit.
        last.replace(last.size() - 45, 8, "ECHOmail");
        last.replace(72, 8, "echomail");
        bytes += last + c.End + "after the edge\r\n" + "ECHOMAIL\r\n";
        ExpectEveryRun(bytes, "echomail", c.Name);
    }
}

TEST_F(ViewerScanRunsTest, OnlyTheFirstEightyBytesAreSearched) {
    struct Case {
        size_t At;  // where the keyword begins
        std::int64_t Matches;
    };
    // "ECHO" is 4 bytes: at 76 it ends on byte 80, at 77 it runs past it.
    const Case cases[] = {{0, 1}, {75, 1}, {76, 1}, {77, 0}, {78, 0}, {79, 0}, {80, 0}, {81, 0}, {150, 0}};
    for (const Case& c : cases) {
        for (size_t length : {size_t{84}, size_t{200}, size_t{300000}}) {
            if (c.At + 4 > length) continue;
            std::string line(length, 'x');
            line.replace(c.At, 4, "eChO");
            std::string bytes = line + "\r\nshort\r\n";
            ExpectEveryRun(bytes, "echo", std::to_string(c.At) + " in " + std::to_string(length));
            EXPECT_EQ(CurrentViewing().Run.Counts.Matches, c.Matches);
        }
    }
}

TEST_F(ViewerScanRunsTest, BlankLinesTabsAndEmptyLines) {
    std::string bytes;
    for (int i = 0; i < 60; ++i) bytes += std::string(static_cast<size_t>(i % 3), ' ') + (i % 4 ? "" : "\tword") + "\r\n";
    bytes += "\n\n\r\r\r\n";
    ExpectReading(bytes, "word", "E", "blank lines");
    EXPECT_EQ(CurrentViewing().Run.Counts.Matches, 15);
    ExpectReading(bytes, "word", "E", "blank lines, keys looked for now and then", true);
    EXPECT_EQ(CurrentViewing().Run.Counts.Matches, 15);
}

// Files of one shape each, where a run takes its lines many at once by the marks
// alone: the keyword on every line (twice on some, past the limit on long
// ones), blank and empty lines between, indented lines, and keywords whose
// occurrences overlap or hold a space (a form feed or an escape counts as one).
TEST_F(ViewerScanRunsTest, ShapesTakenManyLinesAtOnceCountAsLineByLine) {
    struct Shape {
        const char* Name;
        std::string Line;  // a few lines, repeated to fill the file
        const char* Keyword;
    };
    const Shape shapes[] = {
        {"keyword on every line", "12-01 Node 1 echo\r\nNode 2 node\r\n", "node"},
        {"every letter", "Eve here\r\nnothing\r\n", "e"},
        {"double-spaced", "a line of text\r\n\r\n  \r\n", "text"},
        {"indented", "    indented text\r\n\tand a tab\r\n", "text"},
        {"empty lines", "\r\n\r\n\n\r", "x"},
        {"long lines", std::string(78, 'y') + "echo echo\r\n" + std::string(300, ' ') + "x\r\n", "echo"},
        {"overlapping", "ananana banana\r\nnana\r\n", "ana"},
        {"with a space", "a b a\x0c" "b a\x1b" "b\r\na\x0c" "b only\r\n", "a b"},
    };
    for (const Shape& shape : shapes) {
        std::string bytes;
        while (bytes.size() < ViewerReadBuffer + 3000) bytes += shape.Line;
        bytes += NumberedLines(20);  // the last rows as plain text, as the check of the rows wants
        ExpectEveryRun(bytes, shape.Keyword, shape.Name);
    }
}

// Lines that begin with any byte up to a space, or with spaces and then text,
// among ordinary ones: only a closer look tells the blank ones from the others,
// so a run that takes lines many at once must stop for each of them.
TEST_F(ViewerScanRunsTest, LinesBeginningWithControlsSpacesAndLineEnds) {
    std::mt19937 random(7);
    const char* heads[] = {"", " ", "   ", "\t", "\x01", "\x0c", "\x1b", "\x1a", " \x01", "\xC4", "x"};
    const char* ends[] = {"\r\n", "\n", "\r"};
    std::string bytes;
    while (bytes.size() < 2 * ViewerReadBuffer) {
        std::string line = heads[random() % 11];
        if (random() % 3 != 0) line += std::string(random() % 90, ' ');
        if (random() % 2 == 0) line += random() % 7 == 0 ? "echo" : "text";
        bytes += line + ends[random() % 3];
    }
    Reading expected = ReadThePlainWay(bytes, "ECHO");
    for (bool skip : {false, true}) {
        for (const char* keys : {"E", "N"}) {
            SCOPED_TRACE(std::string(keys) + (skip ? ", keys looked for now and then" : ""));
            Restart();
            Hooks.SkipKeyChecks = skip;
            WriteFileBytes("SCAN.TXT", bytes);
            ScriptKeys(std::string(*keys == 'N' ? "zzzzz" : "echo") + "\r");
            KeysAtPageEnds(keys);
            ViewToTheEnd("SCAN.TXT", "");
            EXPECT_EQ(CurrentViewing().Run.Counts.Lines, expected.Lines);
            EXPECT_EQ(CurrentViewing().Run.Counts.Text, expected.Text);
            EXPECT_EQ(CurrentViewing().Run.Counts.Blank, expected.Blank);
            if (*keys == 'E') {
                EXPECT_EQ(CurrentViewing().Run.Counts.Matches, expected.Matches);
            }
            EXPECT_EQ(static_cast<size_t>(CurrentViewing().Reading.Consumed), bytes.size());
        }
    }
}

// The line counts the status showed during a run, each time it changed.
std::vector<std::string> CountsShown;
void NoteCountShown() {
    std::string shown = TextAt(3, 3, 8);
    if (CurrentViewing().Run.Pace.Mode == ViewMode::End && (CountsShown.empty() || CountsShown.back() != shown)) CountsShown.push_back(shown);
}

// The lines a run takes at once are counted against the clock as if taken one by
// one: it reads the clock after the same lines, every RunOnClockLines lines or
// RunOnClockBytes bytes, whether or not the key checks are left out. Each
// reading comes a second after the one before, so the status shows the count
// of lines at every reading.
TEST_F(ViewerScanRunsTest, TheClockIsReadAfterTheSameLinesWhenLinesAreTakenAtOnce) {
    struct Case {
        size_t Length;  // of each line, its CR LF too
        int Lines;
    };
    const Case cases[] = {
        {12, 5 * RunOnClockLines + 7},  // the lines reach the count first
        {100, 3 * RunOnClockLines},     // about as soon as the bytes
        {3000, 100},                    // the bytes first, within a read of the file
        {70 * 1024, 30},                // lines longer than the clock's bytes
    };
    for (const Case& c : cases) {
        // Now and then an empty line, which is taken alone.
        std::string line = std::string(c.Length - 2, 'x') + "\r\n";
        std::string bytes;
        for (int i = 0; i < c.Lines; ++i) bytes += i % 50 == 7 ? "\r\n" : line;
        std::vector<std::string> shown[2];
        for (bool skip : {false, true}) {
            Restart();
            Hooks.SkipKeyChecks = skip;
            Hooks.ClockStep = 1;
            Hooks.OnBusy = NoteCountShown;
            CountsShown.clear();
            WriteFileBytes("CLOCK.TXT", bytes);
            ViewToTheEnd("CLOCK.TXT", "\rE");
            ASSERT_EQ(CurrentViewing().Run.Counts.Lines, c.Lines) << c.Length;
            shown[skip] = CountsShown;
        }
        EXPECT_EQ(shown[true], shown[false]) << "lines of " << c.Length << " bytes";
        // Nearly as many readings as the rule asks for (a line longer than the
        // clock's bytes makes one reading only).
        size_t asked = std::max<size_t>(static_cast<size_t>(c.Lines / RunOnClockLines),
                                        std::min<size_t>(bytes.size() / RunOnClockBytes, static_cast<size_t>(c.Lines)));
        EXPECT_GE(shown[false].size(), asked * 9 / 10) << "lines of " << c.Length << " bytes";
    }
}

TEST_F(ViewerScanRunsTest, AFileOfOneLineWithoutALineEnd) {
    for (size_t length : {size_t{1}, size_t{79}, size_t{80}, size_t{81}, 2 * ViewerReadBuffer + 5}) {
        std::string bytes(length, 'w');
        ExpectEveryRun(bytes, "w", "one line of " + std::to_string(length));
    }
}

TEST_F(ViewerScanRunsTest, ACtrlZAtTheVeryEndEndsTheFile) {
    struct Case {
        const char* Name;
        std::string Bytes;
        std::int64_t Lines, Text;
        const char* LastRow;  // the row above "[End of File]"
    };
    const Case cases[] = {
        {"after the last line end", "one\r\ntwo\r\n\x1a", 2, 2, "two"},
        {"ending the last line", "one\r\ntwo\x1a", 2, 2, "two"},
        {"a run of them", "one\r\ntwo\r\n\x1a\x1a\x1a", 2, 2, "two"},
        {"after a CR", "one\r\ntwo\r\x1a", 2, 2, "two"},
        {"after blanks", "one\r\n  \x1a\x1a", 2, 1, ""},
        {"in the middle", "one\x1a\r\ntwo\r\n", 2, 2, "two"},
        {"a line of its own in the middle", "one\r\n\x1a\r\ntwo\r\n", 3, 3, "two"},
        {"before the last line end", "one\r\ntwo\x1a\r\n", 2, 2, "two\x1a"},
        {"followed by something", "one\r\n\x1a\x1a" "x", 2, 2, "\x1a\x1a" "x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        for (const char* keys : {"E", " "}) {
            Restart();
            WriteFileBytes("DOS.TXT", c.Bytes);
            ViewToTheEnd("DOS.TXT", std::string("\r") + keys);
            EXPECT_EQ(CurrentViewing().Run.Counts.Lines, c.Lines);
            EXPECT_EQ(CurrentViewing().Run.Counts.Text, c.Text);
            int end_row = 5 + static_cast<int>(c.Lines);
            EXPECT_EQ(TrimmedRow(end_row), "[End of File]");
            EXPECT_EQ(TrimmedRow(end_row - 1), c.LastRow);
            EXPECT_EQ(StatusText(3, 8), Dots(5) + std::to_string(c.Lines));
            EXPECT_EQ(StatusText(12, 17), Dots(5) + std::to_string(c.Text));
        }
    }
    // Nothing but the mark: nothing to show, and the whole file read.
    Restart();
    WriteFileBytes("MARK.TXT", "\x1a");
    ViewToTheEnd("MARK.TXT", "\r");
    EXPECT_EQ(TrimmedRow(5), "[End of File]");
    EXPECT_EQ(StatusText(3, 8), Dots(6));
    EXPECT_EQ(StatusText(57, 62), "[200%]");
}

TEST_F(ViewerScanRunsTest, AMarkRunLongerThanTheBufferStillEndsTheFile) {
    std::string bytes = "one\r\ntwo" + std::string(ViewerReadBuffer + 100, '\x1a');
    ExpectEveryRun(bytes, "two", "marks past the buffer");
    EXPECT_EQ(CurrentViewing().Run.Counts.Lines, 2);
}

// A file cut short, emptied, grown or replaced while a run reads it, as a log
// is rotated under the viewer: the change comes just before the second read of
// the file, a buffer into it. The run ends nothing: it shows the file as far as
// it now goes (what a read already took is shown whatever came after it), then
// "[End of File]", every byte it took counted once.
struct FileChange {
    const char* Name;
    void (*Change)();
    size_t Taken;  // the bytes the viewing takes in all
};
const FileChange* Changing = nullptr;
int ReadsOfChanged = 0;
void ChangeBeforeSecondRead() {
    if (++ReadsOfChanged == 2) Changing->Change();
}

constexpr size_t ChangedLength = 3 * ViewerReadBuffer;
constexpr size_t TruncatedInTheSecondBuffer = ViewerReadBuffer + ViewerReadBuffer / 2 + 7;  // in the middle of a line

TEST_F(ViewerScanRunsTest, AFileChangedWhileARunReadsItIsShownAsFarAsItNowGoes) {
    // Numbered lines of 100 bytes, so the lines read are told by their numbers.
    std::string original;
    for (int i = 0; original.size() + 200 <= ChangedLength; ++i) {
        std::string number = std::to_string(i + 1);
        original += number + std::string(98 - number.size(), '.') + "\r\n";
    }
    original += std::string(ChangedLength - original.size() - 2, '-') + "\r\n";
    const FileChange changes[] = {
        {"cut in the second buffer", [] { ASSERT_EQ(truncate("CHANGED.TXT", TruncatedInTheSecondBuffer), 0); },
         TruncatedInTheSecondBuffer},
        {"cut inside the first buffer", [] { ASSERT_EQ(truncate("CHANGED.TXT", 1000), 0); }, ViewerReadBuffer},
        {"emptied", [] { ASSERT_EQ(truncate("CHANGED.TXT", 0), 0); }, ViewerReadBuffer},
        {"grown", [] { std::ofstream("CHANGED.TXT", std::ios::binary | std::ios::app) << "the last line\r\n"; },
         ChangedLength + 15},
        {"replaced by a renamed file",
         [] {
             WriteFileBytes("NEW.TXT", "a new log\r\n");
             ASSERT_EQ(rename("NEW.TXT", "CHANGED.TXT"), 0);
         },
         ChangedLength},
    };
    for (const FileChange& change : changes) {
        for (const char* keys : {"E", "N"}) {
            SCOPED_TRACE(std::string(change.Name) + ", " + keys);
            Restart();
            WriteFileBytes("CHANGED.TXT", original);
            Changing = &change;
            ReadsOfChanged = 0;
            Hooks.OnRead = ChangeBeforeSecondRead;
            ScriptKeys("zzzzz\r");
            KeysAtPageEnds(keys);
            RunOutcome outcome = ViewToTheEnd("CHANGED.TXT", "");
            EXPECT_TRUE(outcome.WaitingForKey) << "the closing wait";
            const ViewerRun& run = CurrentViewing().Run;
            EXPECT_EQ(CurrentViewing().Reading.Consumed, change.Taken);
            // The text as it was taken: the old bytes up to the change, then the file as it is.
            std::string taken = original.substr(0, std::min(change.Taken, original.size()));
            if (change.Taken > original.size()) taken += "the last line\r\n";
            Reading expected = ReadThePlainWay(taken, "ZZZZZ");
            EXPECT_EQ(run.Counts.Lines, expected.Lines);
            EXPECT_EQ(run.Counts.Text, expected.Text);
            EXPECT_EQ(TrimmedRow(22), "[End of File]");
            EXPECT_EQ(TrimmedRow(21), expected.WithinLimit.back());
            // The length divided by is the file's now, or what was read where that is more.
            EXPECT_EQ(StatusText(57, 62), "[100%]");
            EXPECT_EQ(StatusText(40, 44), Dots(4) + "0") << "no kilobytes left";
        }
    }
    Hooks.OnRead = nullptr;
}

}  // namespace
