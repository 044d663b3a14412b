/*
 * Checks how a viewing starts and what it leaves behind: refused names, the keyword prompt, the
 * key menu, open files and old counts. A test writes files into the current directory, scripts
 * keys and runs the viewer until it returns or waits for a key, then reads the drawn rows, colours
 * and simulated clock. These outlast a single viewing, so a test that views more than once either
 * calls Restart in between or means the state to carry over.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "platform/keyboard.h"
#include "viewer/text_viewer.h"
#include "viewer_fixture.h"

namespace {

using ViewerOpeningTest = ViewerTest;

const char* const NotFound = "[BrivView 1.O] - [File NOT Found in Current Directory]";

// The iterator's own descriptor is in the count too, so the number only means something compared
// with another call's.
int OpenDescriptors() {
    int count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) ++count;
    return count;
}

size_t EntriesHere() {
    size_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(".")) ++count;
    return count;
}

TEST_F(ViewerOpeningTest, WhatIsNotARegularFileWithContentIsNotFound) {
    WriteFileBytes("EMPTY.TXT", "");
    std::filesystem::create_directory("FOLDER");
    // Opening a pipe with no writer for plain reading blocks, so a viewer that did that would hang
    // here.
    ASSERT_EQ(mkfifo("PIPE", 0600), 0);
    WriteFileBytes("SECRET.TXT", "hidden\r\n");
    chmod("SECRET.TXT", 0);
    bool can_read_anything = access("SECRET.TXT", R_OK) == 0;  // as root

    const char* names[] = {"MISSING.TXT", "EMPTY.TXT", "FOLDER", "PIPE", "/dev/null", "/dev/zero", "SECRET.TXT", ""};
    for (const char* name : names) {
        if (std::string(name) == "SECRET.TXT" && can_read_anything) continue;
        Restart();
        // Counted after Restart, so the comparison covers the viewing alone.
        size_t before = EntriesHere();
        RunOutcome outcome = View(name, "");
        EXPECT_TRUE(outcome.Returned) << name;
        EXPECT_EQ(TrimmedRow(3), NotFound) << name;
        EXPECT_NEAR(SimulatedElapsed(), 3, 1e-6) << name;
        EXPECT_EQ(EntriesHere(), before) << name << ": nothing created or deleted";
        EXPECT_TRUE(FileExists("EMPTY.TXT"));
        EXPECT_EQ(Screen().BandTop, 1);
        EXPECT_EQ(Screen().BandBottom, 24);
    }
    // One colour digit per column, from the last viewing of the loop: letters and digits are d,
    // brackets, dot, dash and spaces 5.
    EXPECT_EQ(RowColours(3).substr(0, 18), "5dddddddd5d5d55555") << "[BrivView 1.O] - [";
}

TEST_F(ViewerOpeningTest, AKeyCutsTheNotFoundWaitShortAndIsLeftUnread) {
    RunOutcome outcome = View("MISSING.TXT", "r");
    EXPECT_TRUE(outcome.Returned);
    EXPECT_LT(SimulatedElapsed(), 0.01);
    EXPECT_EQ(ReadKey(), "r");
}

TEST_F(ViewerOpeningTest, TheDoorsFilesAreFoundIgnoringCase) {
    WriteFileBytes("brivelle.log", "the backlog\r\n");
    ViewToTheEnd("BRIVELLE.LOG", "\r");
    EXPECT_EQ(TrimmedRow(5), "the backlog");
}

TEST_F(ViewerOpeningTest, TheKeywordPrompt) {
    WriteFileBytes("LOG.TXT", NumberedLines(3));
    // There is no Enter, so the prompt is still open. Its label fills columns 1 to 16 and the
    // answer begins at 17.
    RunOutcome outcome = View("LOG.TXT", "err");
    EXPECT_TRUE(outcome.WaitingForKey);
    EXPECT_EQ(TextAt(3, 1, 19), "Keyword Search: err");
    EXPECT_EQ(BackgroundAt(3, 17), 1);
    EXPECT_EQ(TrimmedRow(24), "") << "the key menu comes after the answer";
}

TEST_F(ViewerOpeningTest, TheKeyMenuOffersNextOnlyWithAKeyword) {
    WriteFileBytes("LOG.TXT", NumberedLines(30));
    View("LOG.TXT", "\r");
    EXPECT_EQ(TrimmedRow(24), "[A]uto  [E]nd");
    EXPECT_EQ(RowColours(24).substr(0, 13), "7b7fffff7b7ff");
    Restart();
    View("LOG.TXT", "line\r");
    EXPECT_EQ(TrimmedRow(24), "[A]uto  [E]nd  [N]ext");
    // Column 17 is the N of [N]ext; 11 is the b that A and E have in the colour string above.
    EXPECT_EQ(ForegroundAt(24, 17), 11);
}

// The viewing is the call's own: a run that ends in the middle of the file (the
// program's end unwinding through a wait) leaves the file closed, not held
// until the next viewing.
TEST_F(ViewerOpeningTest, AViewingEndedMidwayLeavesNoFileOpen) {
    WriteFileBytes("LONG.TXT", NumberedLines(200));
    const int before = OpenDescriptors();
    ScriptKeys("\r");
    RunOutcome outcome = RunRoutine([this] { ViewTextFile(TheConsole, "LONG.TXT"); });
    ASSERT_TRUE(outcome.WaitingForKey) << "the run stopped at the first page end";
    EXPECT_EQ(TrimmedRow(5), "Line 1");
    EXPECT_EQ(OpenDescriptors(), before);
}

TEST_F(ViewerOpeningTest, ASecondViewingStartsFromZero) {
    WriteFileBytes("FIRST.TXT", NumberedLines(10));
    WriteFileBytes("SECOND.TXT", "only one\r\n");
    // The last Enter has to reach the second viewing's keyword prompt, as an empty answer.
    ScriptKeys("line\rE");
    ScriptWait(70);
    ScriptKeys("\r");
    RunOutcome outcome = RunRoutine([this] {
        ViewTextFile(TheConsole, "FIRST.TXT");
        // Set between the calls, so the first viewing can return while the second stops with its
        // screen still up.
        Hooks.StopAtLongWaits = true;
        ViewTextFile(TheConsole, "SECOND.TXT");
    });
    EXPECT_TRUE(outcome.WaitingForKey);
    // A zero count shows as six dots, a one as five dots and the digit; counts kept from the
    // ten-line file would show here.
    EXPECT_EQ(TextAt(3, 1, 63), "T:" + Dots(5) + "1 R:" + Dots(5) + "1 B:" + Dots(6) + " M:" + Dots(6) + " BL:" +
                                    Dots(5) + "k BR:" + Dots(5) + "k [110%] ");
    EXPECT_EQ(TextAt(3, 64, 79), "[BrivView 1.O]  ") << "no mode label from the first viewing";
    EXPECT_EQ(TrimmedRow(5), "only one");
    EXPECT_EQ(ForegroundAt(5, 1), 15) << "no highlight: the keyword was asked anew";
}

TEST_F(ViewerOpeningTest, AViewerPage) {
    // The keyword stands twice in one line, in two cases, among high bytes, a tab and control
    // bytes. The thirty numbered lines overfill the page.
    WriteFileBytes("BRIVELLE.LOG",
                   "Brivelle automessage backlog\r\n"
                   "\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\r\n"
                   "12-20-2026 Joe Caller: Error free today, no error at all\r\n"
                   "\r\n"
                   "  \xDA\xC4\xC4\xC4\xC4\xBF boxed\r\n"
                   "\tindented by a tab\r\n"
                   "bell \x07 and escape \x1b[2J here\r\n" +
                       NumberedLines(30));
    RunOutcome outcome = View("BRIVELLE.LOG", "error\r");
    EXPECT_TRUE(outcome.WaitingForKey);
    EXPECT_TRUE(MatchesGoldenScreen("viewer_page"));
}

}  // namespace
