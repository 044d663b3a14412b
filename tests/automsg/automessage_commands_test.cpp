/*
 * Drives the editor's add, delete and edit commands, and Esc in the generator, through scripted
 * keys, and checks the post file together with the redrawn listing. A typical test writes posts,
 * scripts the command key, queues one answer for each prompt and runs the editor until it wants a
 * key that is not there. Answers are queued apart from plain keys because the editor throws away
 * what is typed during the short pause after a field. Tests with several runs reset the state and
 * draw the starting frame again before the next one.
 */
#include <gtest/gtest.h>

#include "automessage_fixture.h"
#include "automsg/automessage_commands.h"
#include "platform/keyboard.h"
#include "shell/frame.h"
#include "shell/console.h"

namespace {

class AutoMessageCommandTest : public AutoMessageTest {
protected:
    // Colours of the idle gauge's eight cells: m for an empty block.
    std::string Gauge() {
        std::string cells;
        // Any colour but the empty one counts as lit, without telling fill from edge.
        for (int column = 72; column <= 79; ++column) cells += ForegroundAt(1, column) == 8 ? 'm' : 'x';
        return cells;
    }
};

TEST_F(AutoMessageCommandTest, AddAppendsAPostDatedTodayByDefault) {
    WriteAutoMessages(NumberedPosts(1, 2));
    ScriptKeys("A");
    // The answers are name, month, day, year and text; Enter alone takes today's part of the date.
    Answers({"Bob Jones\r", "\r", "\r", "\r", "Hello there\r"});
    RunOutcome outcome = RunEditor();
    EXPECT_TRUE(outcome.WaitingForKey);
    EXPECT_EQ(AutoMessageLines(),
              (std::vector<std::string>{NumberedPost(1), NumberedPost(2), "Bob Jones~12-22-2026~Hello there"}));
    EXPECT_EQ(ListedPosts().back(), "3 Bob Jones|Hello there") << "the listing is drawn again from the file";
    EXPECT_EQ(TrimmedRow(3).substr(0, 6), "[A]dd ");
}

TEST_F(AutoMessageCommandTest, AddWithAnEmptyNameIsUnknownAndAnEmptyTextIsRefused) {
    ScriptKeys("A");
    // The fifth Enter meets the text field, which has no default and does not accept an empty
    // answer.
    Answers({"\r", "\r", "\r", "\r", "\r"});
    RunOutcome outcome = RunEditor();
    EXPECT_TRUE(outcome.WaitingForKey);
    EXPECT_EQ(Prompt(), "AutoMessage:") << "the text field stays open";
    EXPECT_FALSE(FileExists("BRIVELLE.DAT"));

    ResetProgramState(TheConsole);
    DrawStartingFrame();
    ScriptKeys("A");
    // The text field refuses the first two Enters and then takes "Hi"; the empty name is stored as
    // UNKNOWN.
    Answers({"\r", "\r", "\r", "\r", "\r\rHi\r"});
    RunEditor();
    EXPECT_EQ(AutoMessageLines(), (std::vector<std::string>{"UNKNOWN~12-22-2026~Hi"}));
}

// Esc at any prompt of Add, Delete, Edit or the generator ends the command:
// nothing is saved (a save would also have dropped the three posts older than
// the nine listed) and the listing comes back.
TEST_F(AutoMessageCommandTest, EscAtAnyPromptEndsTheCommandAndSavesNothing) {
    // Each row stops one prompt further on. The text typed before Esc, such as "Bob" or "20", must
    // be dropped as well. Numbers of posts need no Enter: the digit alone completes the prompt.
    const struct {
        const char* Name;
        const char* Key;
        std::initializer_list<std::string> Answers;
    } cases[] = {
        {"Add, name", "A", {"Bob\x1b"}},
        {"Add, month", "A", {"Bob\r", "1\x1b"}},
        {"Add, day", "A", {"Bob\r", "\r", "\x1b"}},
        {"Add, year", "A", {"Bob\r", "\r", "\r", "20\x1b"}},
        {"Add, text", "A", {"Bob\r", "\r", "\r", "\r", "Hello\x1b"}},
        {"Add, text still empty", "A", {"\r", "\r", "\r", "\r", "\r\x1b"}},
        {"Delete, number", "D", {"\x1b"}},
        {"Edit, number", "E", {"\x1b"}},
        {"Edit, name", "E", {"3", "Sue\x1b"}},
        {"Edit, month", "E", {"3", "\r", "\x1b"}},
        {"Edit, text", "E", {"3", "\r", "\r", "\r", "\r", "changed\x1b"}},
        {"generator", "F", {"\x1b"}},
        {"generator, after a new tagline", "F", {"A", "\x1b"}},
    };
    for (const auto& c : cases) {
        ResetProgramState(TheConsole, Start);
        DrawStartingFrame();
        // Starts the case with an empty list, so nothing loaded in the case before can be mistaken
        // for this one's posts.
        TheConsole.AutoMessages = {};
        WriteAutoMessages(NumberedPosts(1, 12));
        const std::string before = ReadFileBytes("BRIVELLE.DAT");
        ScriptKeys(c.Key);
        Answers(c.Answers);
        RunOutcome outcome = RunEditor();
        EXPECT_TRUE(outcome.WaitingForKey) << c.Name;
        EXPECT_EQ(ReadFileBytes("BRIVELLE.DAT"), before) << c.Name;
        EXPECT_EQ(TrimmedRow(3).substr(0, 6), "[A]dd ") << c.Name << ": back at the listing";
        EXPECT_EQ(ListedPosts().size(), 9u) << c.Name;
    }
}

TEST_F(AutoMessageCommandTest, AddStoresOneDigitAnswersWithALeadingZero) {
    UseDate(1995, 6, 20);
    ScriptKeys("a");
    // The year needs no Enter, since its fourth digit completes the field. Month 3 and day 7 are
    // stored as 03 and 07.
    Answers({"Sue\r", "3\r", "7\r", "1995", "I was here!\r"});
    RunEditor();
    EXPECT_EQ(AutoMessageLines(), (std::vector<std::string>{"Sue~03-07-1995~I was here!"}));
    EXPECT_EQ(ListedPosts(), (std::vector<std::string>{"1 Sue|I was here!"}));
    EXPECT_EQ(TrimmedRow(5), "1\xC2Posted By: Sue on March 7, 1995");
}

TEST_F(AutoMessageCommandTest, AddingToNinePostsDropsTheOldest) {
    WriteAutoMessages(NumberedPosts(1, 9));
    ScriptKeys("A");
    Answers({"New\r", "\r", "\r", "\r", "Tenth\r"});
    RunEditor();
    // The save writes nine posts at most: posts 2 to 9 are eight, and the new one is the ninth.
    std::vector<std::string> expected = NumberedPosts(2, 9);
    expected.push_back("New~12-22-2026~Tenth");
    EXPECT_EQ(AutoMessageLines(), expected);
}

TEST_F(AutoMessageCommandTest, KeysTypedDuringTheSettlingPauseAreLost) {
    ScriptKeys("A");
    ScriptKeys("Bob\r5");  // the 5 is typed before the pause after the name ends
    // Lets the pause run out, so the Enter that follows reaches the month prompt. Had the 5
    // survived, the stored month would be 05.
    ScriptWait(0.2);
    Answers({"\r", "\r", "\r", "Hi\r"});
    RunEditor();
    EXPECT_EQ(AutoMessageLines(), (std::vector<std::string>{"Bob~12-22-2026~Hi"})) << "the month is the default, not 5";

    ResetProgramState(TheConsole);
    DrawStartingFrame();
    ScriptKeys("A");
    // The three extra Enters would have accepted month, day and year if they had been kept.
    ScriptKeys("Bob\r\r\r\r");
    RunOutcome outcome = RunEditor();
    EXPECT_TRUE(outcome.WaitingForKey);
    EXPECT_EQ(TrimmedRow(3), "Enter Month 1-12 [12]:") << "everything typed ahead went into the pause";
}

TEST_F(AutoMessageCommandTest, ACommandEmptiesTheIdleGauge) {
    WriteAutoMessages(NumberedPosts(1, 2));
    // Forty seconds are enough to light part of the gauge but not to time out, so the command has
    // something to empty.
    ScriptWait(40);
    ScriptKeys("D");
    RunScreen(TheConsole, AutoMessageEditor);
    EXPECT_EQ(Gauge(), "mmmmmmmm");
    EXPECT_EQ(TheConsole.MenuWait.IdleSeconds, 0);

    ResetProgramState(TheConsole);
    DrawStartingFrame();
    WriteAutoMessages(NumberedPosts(1, 2));
    // The same wait without a command is the counter-check: it leaves the gauge partly lit.
    ScriptWait(40);
    RunScreen(TheConsole, AutoMessageEditor);
    EXPECT_NE(Gauge(), "mmmmmmmm") << "the gauge had filled while the editor waited";
}

TEST_F(AutoMessageCommandTest, DeleteRemovesTheNumberedPostWithoutAsking) {
    WriteAutoMessages(NumberedPosts(1, 5));
    ScriptKeys("D3");
    RunOutcome outcome = RunEditor();
    EXPECT_TRUE(outcome.WaitingForKey);
    EXPECT_EQ(AutoMessageLines(),
              (std::vector<std::string>{NumberedPost(1), NumberedPost(2), NumberedPost(4), NumberedPost(5)}));
    // Counted after the listing has been read again from the file, so the remaining posts are
    // numbered 1 to 4.
    EXPECT_EQ(TheConsole.AutoMessages.List.ShownCount, 4);
}

TEST_F(AutoMessageCommandTest, DeleteOfNoPostStillSavesTheListedOnes) {
    // Zero, Enter, a letter and a minus sign all name no post.
    for (const char* answer : {"0", "\r", "x", "-"}) {
        ResetProgramState(TheConsole);
        DrawStartingFrame();
        WriteAutoMessages(NumberedPosts(1, 12));
        ScriptKeys("D");
        ScriptKeys(answer);
        RunEditor();
        // Of twelve posts the newest nine are listed, 4 to 12. Posts 1 to 3 are gone, which proves
        // that the file was saved although nothing was deleted.
        EXPECT_EQ(AutoMessageLines(), NumberedPosts(4, 12)) << "answer " << answer;
    }
}

TEST_F(AutoMessageCommandTest, DeletingTheLastPostLeavesNoPosts) {
    WriteAutoMessages(NumberedPosts(1, 1));
    // The save leaves no lines behind, and the listing that follows treats the empty file as no
    // file.
    ScriptKeys("D1");
    RunEditor();
    EXPECT_FALSE(FileExists("BRIVELLE.DAT")) << "the emptied file goes at the next listing";
    EXPECT_EQ(TrimmedRow(5), "No Posts.");
}

TEST_F(AutoMessageCommandTest, EditReplacesThePostInPlace) {
    std::vector<std::string> posts = NumberedPosts(1, 5);
    WriteAutoMessages(posts);
    ScriptKeys("E2");
    Answers({"Changed\r", "\r", "\r", "\r", "New text\r"});
    RunEditor();
    // The post numbered 2 is at index 1.
    posts[1] = "Changed~12-22-2026~New text";
    EXPECT_EQ(AutoMessageLines(), posts);
}

// The same edit is run three times, each time with more answers, so that the prompt on which the
// script runs out can be read. The last run accepts every default: name and text stay, but the
// date offered is today's and not the post's own.
TEST_F(AutoMessageCommandTest, EditOffersTheOldNameAndTextAndDatesThePostToday) {
    WriteAutoMessages({PostLine("Alice", "03-07-2026", "Old words")});
    ScriptKeys("E1");
    RunEditor();
    EXPECT_EQ(TrimmedRow(3), "Name [Alice]:");

    ResetProgramState(TheConsole);
    DrawStartingFrame();
    WriteAutoMessages({PostLine("Alice", "03-07-2026", "Old words")});
    ScriptKeys("E1");
    Answers({"\r", "\r", "\r", "\r"});
    RunEditor();
    EXPECT_EQ(Prompt(), "AutoMessage [Old words]:");

    ResetProgramState(TheConsole);
    DrawStartingFrame();
    WriteAutoMessages({PostLine("Alice", "03-07-2026", "Old words")});
    ScriptKeys("E1");
    Answers({"\r", "\r", "\r", "\r", "\r"});
    RunEditor();
    EXPECT_EQ(AutoMessageLines(), (std::vector<std::string>{"Alice~12-22-2026~Old words"}));
}

TEST_F(AutoMessageCommandTest, EditOfANumberWithoutAPostChangesNothing) {
    // With five posts listed, 7 lies past the end; the others are no valid number at all. Unlike
    // Delete, Edit does not save when no post is named.
    for (const char* answer : {"0", "\r", "7", "-"}) {
        ResetProgramState(TheConsole);
        DrawStartingFrame();
        // Any save would drop the note, which holds no separator.
        std::vector<std::string> lines = NumberedPosts(1, 5);
        lines.push_back("a note");
        WriteAutoMessages(lines);
        const std::string before = ReadFileBytes("BRIVELLE.DAT");
        ScriptKeys("E");
        ScriptKeys(answer);
        RunOutcome outcome = RunEditor();
        EXPECT_TRUE(outcome.WaitingForKey);
        EXPECT_EQ(ReadFileBytes("BRIVELLE.DAT"), before) << "answer " << answer << ": not even a save";
        EXPECT_EQ(TrimmedRow(3).substr(0, 6), "[A]dd ");
    }
}

// A failed line keeps its number; one without a date and text field is
// offered with its poster and must be given a text.
TEST_F(AutoMessageCommandTest, EditRepairsAFailedPostThatHasNoTextField) {
    // The middle line has a separator, so it gets number 2, but the date and text fields are
    // absent.
    const std::vector<std::string> lines = {NumberedPost(1), "Bob~garbled", NumberedPost(2)};
    WriteAutoMessages(lines);
    ScriptKeys("E2");
    // Four Enters pass the name and the date and stop at the text, whose prompt shows no old text
    // in brackets.
    Answers({"\r", "\r", "\r", "\r"});
    RunOutcome outcome = RunEditor();
    EXPECT_TRUE(outcome.WaitingForKey);
    EXPECT_EQ(Prompt(), "AutoMessage:");

    ResetProgramState(TheConsole);
    DrawStartingFrame();
    WriteAutoMessages(lines);
    ScriptKeys("E2");
    // The fifth Enter is refused because there is no old text to fall back on, so the field waits
    // for "Mended".
    Answers({"\r", "\r", "\r", "\r", "\r", "Mended\r"});
    RunEditor();
    EXPECT_EQ(AutoMessageLines(),
              (std::vector<std::string>{NumberedPost(1), "Bob~12-22-2026~Mended", NumberedPost(2)}));
    EXPECT_EQ(ListedPosts()[1], "2 Bob|Mended");
}

// A text that cleans to nothing cannot stand in for the answer: kept, it would
// make a post the next listing prunes.
TEST_F(AutoMessageCommandTest, EditAsksForATextWhenTheOldOneIsOnlyBlanks) {
    // Only the first 76 characters of a text count, so the x behind 76 blanks is cut off and
    // nothing but blanks remains.
    const std::vector<std::string> lines = {NumberedPost(1), "Bob~12-22-2026~" + std::string(76, ' ') + "x"};
    WriteAutoMessages(lines);
    ScriptKeys("E2");
    Answers({"\r", "\r", "\r", "\r", "\r"});
    RunOutcome outcome = RunEditor();
    EXPECT_TRUE(outcome.WaitingForKey);
    EXPECT_EQ(Prompt(), "AutoMessage:") << "no default, and Enter does not end the field";

    ResetProgramState(TheConsole);
    DrawStartingFrame();
    WriteAutoMessages(lines);
    ScriptKeys("E2");
    Answers({"\r", "\r", "\r", "\r", "\rWords\r"});
    RunEditor();
    EXPECT_EQ(AutoMessageLines(), (std::vector<std::string>{NumberedPost(1), "Bob~12-22-2026~Words"}));
}

TEST_F(AutoMessageCommandTest, EditOfAnOldPostKeepsItsTextUnderTodaysDate) {
    // The post from 2020 is too old to be listed, yet it keeps number 2 and can be edited. Saved
    // under today's date it passes the next load instead of being pruned.
    WriteAutoMessages({NumberedPost(1), PostLine("Old", "01-01-2020", "Still worth keeping")});
    ScriptKeys("E2");
    Answers({"\r", "\r", "\r", "\r", "\r"});
    RunEditor();
    EXPECT_EQ(AutoMessageLines(), (std::vector<std::string>{NumberedPost(1), "Old~12-22-2026~Still worth keeping"}));
}

}  // namespace
