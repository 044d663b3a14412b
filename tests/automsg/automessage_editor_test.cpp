/*
 * Checks how the editor draws its listing and which keys it accepts in each state of the post
 * file. Posts are written to the file, the editor runs on scripted keys until it returns, ends or
 * waits for more, and the screen rows, their colours and the file are then compared. Loading also
 * prunes posts that fail, so some tests look at the file after a mere listing. The work area is
 * rows 5 to 22, and row 3 carries the menu or the current prompt.
 */
#include <gtest/gtest.h>

#include "automessage_fixture.h"
#include "platform/keyboard.h"
#include "shell/frame.h"

namespace {

class AutoMessageEditorTest : public AutoMessageTest {};

// Post n takes rows 2n + 3 and 2n + 4, so the first stands on rows 5 and 6 and the ninth on rows
// 21 and 22. Among them are an empty poster, a day its month does not have, a name longer than
// forty characters and a text of the full 76.
const std::vector<std::string> NinePosts = {
    PostLine("Arnold Vexley", "01-05-2025", "First one in after the holidays."),
    PostLine("", "03-07-2025", "Nobody signs anything around here."),
    PostLine("Dee", "02-31-2026", "The calendar is only a suggestion."),
    PostLine("Marguerite-Ottoline Fitzwilliam-Hargreaves III", "09-30-2026", "Long names are cut at forty."),
    PostLine("Sam", "10-10-2026", std::string(76, '=')),
    PostLine("Quinn", "11-11-2026", "Zero days, zero years: 2000."),
    PostLine("Rae", "12-01-2026", "I was here!"),
    PostLine("Tobias", "12-21-2026", "No Brain... No Pain."),
    PostLine("Yann", "12-22-2026", "Last word."),
};

TEST_F(AutoMessageEditorTest, AFullListingFillsTheWorkArea) {
    WriteAutoMessages(NinePosts);
    RunOutcome outcome = RunEditor();
    EXPECT_TRUE(outcome.WaitingForKey);
    // The menu is exactly 80 characters long, so the untrimmed row can be compared whole.
    EXPECT_EQ(RowText(3), "[A]dd  [D]elete One  [E]dit  [F]ake AutoMessage Generator  [M]ass Kill  [R]eturn");
    EXPECT_EQ(ForegroundAt(3, 2), LineColour(TheConsole, 2));
    EXPECT_EQ(ForegroundAt(3, 1), 7);
    EXPECT_EQ(ForegroundAt(3, 4), 15);
    // A zero in the year is drawn as the letter O, though the file keeps the digit; the 30 of the
    // fourth post's day keeps its digit too.
    EXPECT_EQ(TrimmedRow(5), "1\xC2Posted By: Arnold Vexley on January 5, 2O25");
    // The literal is split because F is a hexadecimal digit and would otherwise be read as part of
    // the \xC0 escape.
    EXPECT_EQ(TrimmedRow(6), " \xC0" "First one in after the holidays.");
    EXPECT_EQ(TrimmedRow(7), "2\xC2Posted By: UNKNOWN on March 7, 2O25");
    EXPECT_EQ(TrimmedRow(9), "3\xC2Posted By: Dee on February 31, 2O26");
    EXPECT_EQ(TrimmedRow(11), "4\xC2Posted By: Marguerite-Ottoline Fitzwilliam-Hargreav on September 30, 2O26");
    EXPECT_EQ(TrimmedRow(14), " \xC0" + std::string(76, '='));
    EXPECT_EQ(TrimmedRow(21), "9\xC2Posted By: Yann on December 22, 2O26");
    EXPECT_EQ(TrimmedRow(22), " \xC0Last word.");
    EXPECT_EQ(RowText(23), std::string(80, '\xC4')) << "the ninth post ends on the last row of the work area";
    EXPECT_EQ(TheConsole.AutoMessages.List.ShownCount, 9);
    EXPECT_TRUE(MatchesGoldenScreen("automsg_listing"));
}

TEST_F(AutoMessageEditorTest, APostIsDrawnInItsColours) {
    WriteAutoMessages({PostLine("Bob", "03-07-2026", "Hi there")});
    RunEditor();
    // 1┬Posted By: Bob on March 7, 2O26 /  └Hi there
    EXPECT_EQ(RowColours(5).substr(0, 34), "d4fffffffff77eeeffffaaaaaaaaaaaaaa");
    EXPECT_EQ(RowColours(6).substr(0, 10), "44bbbbbbbb");
    for (int column = 1; column <= 80; ++column) {
        EXPECT_EQ(BackgroundAt(5, column), 0);
        EXPECT_EQ(BackgroundAt(6, column), 0);
    }
}

TEST_F(AutoMessageEditorTest, NoFileOrAnEmptyOneShowsNoPostsAndOnlyAddAndGeneratorWork) {
    for (bool empty_file : {false, true}) {
        ResetProgramState(TheConsole);
        DrawStartingFrame();
        if (empty_file) WriteFileBytes("BRIVELLE.DAT", "");
        // With nothing listed, delete, edit and mass kill are ignored in either case, just like a
        // key that has no meaning; no tone sounds.
        ScriptKeys("DdEeMmZ");
        ScriptKey(Key::Up);
        RunOutcome outcome = RunEditor();
        EXPECT_TRUE(outcome.WaitingForKey);
        EXPECT_EQ(TrimmedRow(5), "No Posts.");
        EXPECT_EQ(ForegroundAt(5, 1), 7);
        EXPECT_EQ(TrimmedRow(3).substr(0, 6), "[A]dd ") << "no command took the prompt row";
        EXPECT_TRUE(RecordedTones().empty());
        // Holds in both rounds: a file that was absent is not created, and an empty one is removed
        // by the listing.
        EXPECT_FALSE(FileExists("BRIVELLE.DAT"));

        ScriptKeys("f");
        RunEditor();
        EXPECT_EQ(TrimmedRow(3).substr(0, 14), "[A]utoMessage ") << "F opens the generator";
        // The generator was left open by the run before, so A needs a fresh start to reach the
        // editor.
        ResetProgramState(TheConsole);
        DrawStartingFrame();
        ScriptKeys("a");
        RunEditor();
        EXPECT_EQ(TrimmedRow(3).substr(0, 15), "Name [UNKNOWN]:") << "A asks for a name";
    }
}

TEST_F(AutoMessageEditorTest, AFileOfUnusableLinesListsNothingAndGatesTheSameKeys) {
    const std::string bytes = "a note\r\nanother\r\n";
    WriteFileBytes("BRIVELLE.DAT", bytes);
    ScriptKeys("DEM");
    RunOutcome outcome = RunEditor();
    EXPECT_TRUE(outcome.WaitingForKey);
    // A file with content but no usable line leaves the area blank: "No Posts." is kept for a file
    // that is absent or empty.
    for (int row = 5; row <= 22; ++row) EXPECT_EQ(TrimmedRow(row), "") << row;
    EXPECT_EQ(TrimmedRow(3).substr(0, 6), "[A]dd ");
    EXPECT_TRUE(RecordedTones().empty());
    EXPECT_EQ(ReadFileBytes("BRIVELLE.DAT"), bytes);
}

TEST_F(AutoMessageEditorTest, AFailedPostBetweenTwoGoodOnesLeavesAGapInTheNumbers) {
    // Month 99 fails, but the line has separators and so uses up number 2.
    WriteAutoMessages({NumberedPost(1), "Bad~99-99-2026~x", NumberedPost(2)});
    RunEditor();
    EXPECT_EQ(ListedPosts(), (std::vector<std::string>{"1 Poster 1|Text of post 1", "3 Poster 2|Text of post 2"}));
    // Only the number is skipped, not the rows: the second post drawn follows on rows 7 and 8, and
    // row 9 stays empty.
    EXPECT_EQ(TrimmedRow(9), "");
    EXPECT_EQ(AutoMessageLines(), (std::vector<std::string>{NumberedPost(1), NumberedPost(2)}));
}

TEST_F(AutoMessageEditorTest, EscOrRLeavesWithTheWorkAreaCleared) {
    for (const std::string& key : {Key::Escape, std::string("R"), std::string("r")}) {
        ResetProgramState(TheConsole);
        DrawStartingFrame();
        WriteAutoMessages(NumberedPosts(1, 3));
        ScriptKey(key);
        RunOutcome outcome = RunEditor();
        EXPECT_TRUE(outcome.Returned);
        // The whole work area must be blank for whichever screen is drawn next.
        for (int row = 5; row <= 22; ++row) EXPECT_EQ(TrimmedRow(row), "") << row;
        EXPECT_EQ(CursorRow(), 3);
        EXPECT_EQ(AutoMessageLines(), NumberedPosts(1, 3)) << "leaving writes nothing";
    }
}

TEST_F(AutoMessageEditorTest, LowerCaseCommandKeysWork) {
    WriteAutoMessages(NumberedPosts(1, 3));
    // The digit completes the delete at once; the e then opens the edit prompt, where the script
    // runs out.
    ScriptKeys("d2");
    ScriptKeys("e");
    RunEditor();
    EXPECT_EQ(AutoMessageLines(), (std::vector<std::string>{NumberedPost(1), NumberedPost(3)}));
    EXPECT_EQ(TrimmedRow(3), "Edit AutoMessage Number:");
}

TEST_F(AutoMessageEditorTest, TheEditorTimesOutLikeEveryMenu) {
    WriteAutoMessages(NumberedPosts(1, 2));
    ScriptWait(200);
    RunOutcome outcome = RunEditor();
    EXPECT_TRUE(outcome.Ended);
    EXPECT_EQ(outcome.Status, 0);
    EXPECT_EQ(TrimmedRow(24), "\xFE Inactive Timeout.");
}

}  // namespace
