/*
 * Checks how the post file is loaded, pruned and saved. A load cleans and cuts the lines, skips
 * those without a separator, keeps the last seventeen and numbers the last nine of them for
 * display. If one of those nine fails, the file is rewritten without it; otherwise loading leaves
 * the file's bytes alone. A save writes just the listed posts with one change applied, so it needs
 * a load before it. The remaining tests make reading or writing fail and check the message and
 * that the file is unchanged.
 */
#include <gtest/gtest.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "automessage_fixture.h"
#include "platform/file_faults.h"
#include "platform/files.h"

namespace {

class AutoMessageFileTest : public AutoMessageTest {
protected:
    // Loads as the editor does and records what it would draw.
    bool Load() {
        Drawn.clear();
        // The callback stands in for the drawing and is called only for posts that pass, with the
        // number each would be shown under. The result is false when the file is absent or empty,
        // and true otherwise, even if nothing was drawn.
        return LoadAutoMessages(TheConsole, [this](const AutoMessage& post, int number) { Drawn.push_back({post, number}); });
    }
    std::vector<int> DrawnNumbers() {
        std::vector<int> numbers;
        for (const auto& [post, number] : Drawn) numbers.push_back(number);
        return numbers;
    }
    std::vector<std::pair<AutoMessage, int>> Drawn;
};

// Takes the first list by value, so the caller's own list stays as it is.
std::vector<std::string> Concat(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST_F(AutoMessageFileTest, TheYearRuleFollowsTheSystemDate) {
    UseDate(1995, 3, 7);
    // With the year at 1995, posts of 1994 and 1995 stay and the one of 1993 is pruned. The 31st
    // of February stays too, as days are not checked against their month.
    WriteAutoMessages({"Bob~01-01-1994~last year", "Bob~12-31-1993~two years back", "Bob~02-31-1995~Hi"});
    EXPECT_TRUE(Load());
    EXPECT_EQ(DrawnNumbers(), (std::vector<int>{1, 3}));
    EXPECT_EQ(Drawn[1].first.Day, 31);
    EXPECT_EQ(AutoMessageLines(), (std::vector<std::string>{"Bob~01-01-1994~last year", "Bob~02-31-1995~Hi"}));
}

TEST_F(AutoMessageFileTest, AnEmptyFileIsDeletedAndMeansNoPosts) {
    WriteFileBytes("BRIVELLE.DAT", "");
    // False although the file existed: an empty file is handled like an absent one.
    EXPECT_FALSE(Load());
    EXPECT_FALSE(FileExists("BRIVELLE.DAT"));
    EXPECT_EQ(TheConsole.AutoMessages.List.ShownCount, 0);
}

TEST_F(AutoMessageFileTest, AMissingFileMeansNoPostsAndIsNotCreated) {
    EXPECT_FALSE(Load());
    EXPECT_FALSE(FileExists("BRIVELLE.DAT"));
}

TEST_F(AutoMessageFileTest, LinesWithoutASeparatorAreSkippedAndTheFileIsLeftAlone) {
    const std::string bytes = "no separator here\r\n\r\n   \r\nnor here\r\n";
    WriteFileBytes("BRIVELLE.DAT", bytes);
    // True, because the file has content; only the lists stay empty.
    EXPECT_TRUE(Load());
    EXPECT_TRUE(Drawn.empty());
    EXPECT_EQ(static_cast<int>(TheConsole.AutoMessages.List.LastLines.size()), 0);
    EXPECT_EQ(TheConsole.AutoMessages.List.ShownCount, 0);
    EXPECT_EQ(ReadFileBytes("BRIVELLE.DAT"), bytes);
}

// Nodes append past 17 lines on a busy board: the newest 17 are kept and the
// newest nine listed, so no save drops the newest posts.
TEST_F(AutoMessageFileTest, TwentyPostsKeepTheLastSeventeenAndListTheNewestNine) {
    WriteAutoMessages(NumberedPosts(1, 20));
    const std::string before = ReadFileBytes("BRIVELLE.DAT");
    EXPECT_TRUE(Load());
    EXPECT_EQ(static_cast<int>(TheConsole.AutoMessages.List.LastLines.size()), 17);
    // Twenty lines less the seventeen kept puts post 4 first.
    EXPECT_EQ(TheConsole.AutoMessages.List.LastLines[0], NumberedPost(4));
    EXPECT_EQ(TheConsole.AutoMessages.List.LastLines[16], NumberedPost(20));
    EXPECT_EQ(TheConsole.AutoMessages.List.ShownCount, 9);
    // Slot 0 stays unused, so a slot's index is the number on the screen: slot 1 holds post 12 and
    // slot 9 holds post 20.
    EXPECT_EQ(TheConsole.AutoMessages.List.ShownSlots[0], "");
    for (int k = 1; k <= 9; ++k) EXPECT_EQ(TheConsole.AutoMessages.List.ShownSlots[static_cast<size_t>(k)], NumberedPost(k + 11));
    EXPECT_EQ(DrawnNumbers(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(Drawn.front().first.Poster, "Poster 12");
    EXPECT_EQ(ReadFileBytes("BRIVELLE.DAT"), before) << "a load of valid posts writes nothing";

    // Number 3 is slot 3, which holds post 14. The save writes the other eight listed posts, so
    // posts 1 to 11 leave the file as well.
    ASSERT_TRUE(SaveAutoMessages(TheConsole, DeleteChange(TheConsole.AutoMessages.List, 3)));
    std::vector<std::string> expected = NumberedPosts(12, 13);
    expected = Concat(expected, NumberedPosts(15, 20));
    EXPECT_EQ(AutoMessageLines(), expected) << "the first save writes the nine listed, less the deleted one";
}

TEST_F(AutoMessageFileTest, FailedPostsOfTheWindowArePrunedAndTheirNumbersSkipped) {
    std::vector<std::string> lines = NumberedPosts(1, 4);
    // This line becomes number 5 and the old post number 7; both fail. The note further down has
    // no separator, so it takes no number, and exactly nine lines are left to fill the window.
    lines.push_back("Broken~12-22-2026");
    lines.push_back(NumberedPost(5));
    lines.push_back("Old~01-01-2024~Two years back");
    lines.push_back(NumberedPost(6));
    lines.push_back("just a note without separator");
    lines.push_back(NumberedPost(7));
    WriteAutoMessages(lines);
    EXPECT_TRUE(Load());
    EXPECT_EQ(TheConsole.AutoMessages.List.ShownCount, 9);
    EXPECT_EQ(DrawnNumbers(), (std::vector<int>{1, 2, 3, 4, 6, 8, 9}));
    EXPECT_EQ(TheConsole.AutoMessages.List.ShownSlots[5], "Broken~12-22-2026") << "a failed line keeps its slot";
    EXPECT_EQ(AutoMessageLines(), NumberedPosts(1, 7)) << "both failures pruned; the skipped line goes with the rewrite";
}

TEST_F(AutoMessageFileTest, PruningRewritesOnlyKeptLinesAndKeepsTheOnesBeforeTheWindow) {
    std::vector<std::string> lines = NumberedPosts(1, 16);
    lines.push_back("Old~01-01-2020~Pruned");
    lines = Concat(lines, NumberedPosts(17, 20));
    WriteAutoMessages(lines);
    EXPECT_TRUE(Load());
    // Kept: posts 5-16, the old one, posts 17-20; the window is its last nine.
    EXPECT_EQ(DrawnNumbers(), (std::vector<int>{1, 2, 3, 4, 6, 7, 8, 9}));
    // Pruning writes back all the kept lines and not only the nine listed, so posts 5 to 12
    // survive here, whereas a save would drop them.
    EXPECT_EQ(AutoMessageLines(), NumberedPosts(5, 20)) << "lines before the last 17 go with the rewrite";
}

TEST_F(AutoMessageFileTest, OnlyTheFirst255CharactersOfALineCount) {
    const std::string poster(250, 'p');
    // "Bob~12-22-2026~" is 15 characters, which leaves 240 of the x's within the limit. The
    // 250-character poster leaves room for only five more, so the date is cut short and the post
    // fails.
    WriteAutoMessages({PostLine("Bob", "12-22-2026", std::string(285, 'x')), PostLine(poster, "12-22-2026", "Hi")});
    EXPECT_TRUE(Load());
    ASSERT_EQ(Drawn.size(), 1u) << "the second line's text lies beyond character 255";
    EXPECT_EQ(Drawn[0].first.Text, std::string(76, 'x'));
    // The failed second post forces a rewrite, which stores the line cut at 255 characters; the
    // 76-character limit applies to the text drawn, not to the line stored.
    EXPECT_EQ(AutoMessageLines(), (std::vector<std::string>{"Bob~12-22-2026~" + std::string(240, 'x')}));
}

TEST_F(AutoMessageFileTest, BinaryBytesAndCodePage437AreCleanedAway) {
    // The length of 22 is given because the text contains a zero byte, where a plain literal would
    // end. The literal is split after \x01 so that the b is not read as part of the escape.
    const std::string bytes = std::string("B\0o\x01" "b~12-22-2026~H\xFFi\r\n", 22) +
                              "J\x94rg~12-22-2026~Gr\x81\xE1" "e\r\n" + "\x80\x81\x82\x00\x7F\r\n" + "\x1B[2J~x\x07\r\n";
    WriteFileBytes("BRIVELLE.DAT", bytes);
    EXPECT_TRUE(Load());
    ASSERT_EQ(Drawn.size(), 2u);
    EXPECT_EQ(Drawn[0].first.Poster, "Bob");
    EXPECT_EQ(Drawn[0].first.Text, "Hi");
    EXPECT_EQ(Drawn[1].first.Poster, "Jrg");
    EXPECT_EQ(Drawn[1].first.Text, "Gre");
    // The count includes the line that fails, as a numbered slot is given before the post is
    // checked.
    EXPECT_EQ(TheConsole.AutoMessages.List.ShownCount, 3);
    EXPECT_EQ(AutoMessageLines(), (std::vector<std::string>{"Bob~12-22-2026~Hi", "Jrg~12-22-2026~Gre"}))
        << "the malformed escape line is pruned, the others are written back as kept";
}

TEST_F(AutoMessageFileTest, AHugeLineCostsOnlyItsFirst255Characters) {
    // Four mebibytes of text follow the header; the line of three mebibytes written before it has
    // no separator and is skipped.
    std::string huge = "Big~12-22-2026~" + std::string(4 << 20, 'y');
    WriteFileBytes("BRIVELLE.DAT", std::string(3 << 20, 'z') + "\r\n" + huge + "\r\n" + NumberedPost(1) + "\r\n");
    const std::string before = ReadFileBytes("BRIVELLE.DAT");
    EXPECT_TRUE(Load());
    EXPECT_EQ(static_cast<int>(TheConsole.AutoMessages.List.LastLines.size()), 2);
    EXPECT_EQ(TheConsole.AutoMessages.List.LastLines[0].size(), 255u);
    EXPECT_EQ(DrawnNumbers(), (std::vector<int>{1, 2}));
    // Cutting a line in memory is no reason to rewrite: with nothing to prune, the file keeps its
    // full length.
    EXPECT_EQ(ReadFileBytes("BRIVELLE.DAT"), before);
}

TEST_F(AutoMessageFileTest, AFileOfManyLines) {
    std::string junk;
    for (int i = 0; i < 100000; ++i) junk += "line " + std::to_string(i) + " of notes\r\n";
    WriteFileBytes("BRIVELLE.DAT", junk + CrLfLines(NumberedPosts(1, 3)));
    EXPECT_TRUE(Load());
    EXPECT_EQ(DrawnNumbers(), (std::vector<int>{1, 2, 3})) << "posts after any number of unusable lines are found";

    WriteAutoMessages(NumberedPosts(1, 100000));
    const std::string before = ReadFileBytes("BRIVELLE.DAT");
    EXPECT_TRUE(Load());
    EXPECT_EQ(static_cast<int>(TheConsole.AutoMessages.List.LastLines.size()), 17);
    EXPECT_EQ(TheConsole.AutoMessages.List.ShownSlots[9], NumberedPost(100000));
    EXPECT_EQ(ReadFileBytes("BRIVELLE.DAT"), before);
}

TEST_F(AutoMessageFileTest, LineEndsOfEveryKindAreRead) {
    // The three posts end in a line feed, a carriage return and the end of the file.
    WriteFileBytes("BRIVELLE.DAT", NumberedPost(1) + "\n" + NumberedPost(2) + "\r" + NumberedPost(3));
    EXPECT_TRUE(Load());
    EXPECT_EQ(DrawnNumbers(), (std::vector<int>{1, 2, 3}));
}

TEST_F(AutoMessageFileTest, TheFileIsFoundWhateverItsLetterCase) {
    WriteFileBytes("brivelle.dat", CrLfLines({NumberedPost(1), "Old~01-01-2020~x"}));
    EXPECT_TRUE(Load());
    EXPECT_EQ(DrawnNumbers(), (std::vector<int>{1}));
    // The rewrite goes to the name that was found, so no second file in capitals appears beside
    // it.
    EXPECT_EQ(ReadFileBytes("brivelle.dat"), CrLfLines({NumberedPost(1)}));
    EXPECT_FALSE(FileExists("BRIVELLE.DAT"));
}

// Names left in the directory besides BRIVELLE.DAT (a temporary file, say).
std::vector<std::string> OtherEntries() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator("."))
        if (entry.path().filename() != "BRIVELLE.DAT") names.push_back(entry.path().filename().string());
    return names;
}

// The listing is shown whatever became of its pruning; the status line says
// what could not be written, and the file stays as it was.
TEST_F(AutoMessageFileTest, AFailedPruningStillListsThePostsAndSaysWhy) {
    // The rewrite is made to fail at opening, at writing and at syncing in turn; the result must
    // be the same for all three.
    for (FileStep step : {FileStep::Open, FileStep::Write, FileStep::Sync}) {
        WriteAutoMessages({NumberedPost(1), "Old~01-01-2020~x", NumberedPost(2)});
        const std::string before = ReadFileBytes("BRIVELLE.DAT");
        InjectFileFault(step, ENOSPC);
        RunOutcome outcome = RunRoutine([this] { Load(); });
        EXPECT_FALSE(outcome.Ended) << outcome.Report;
        EXPECT_EQ(DrawnNumbers(), (std::vector<int>{1, 3}));
        EXPECT_EQ(TrimmedRow(24), "\xFE Cannot write BRIVELLE.DAT: No space left on device");
        EXPECT_EQ(ReadFileBytes("BRIVELLE.DAT"), before);
        // No temporary file may be left behind by the failed rewrite.
        EXPECT_EQ(OtherEntries(), std::vector<std::string>{});
        ClearFileFaults();
        // Without this the next round could find the old message on the status row and pass on it.
        ClearFileStatus(TheConsole);
    }
}

TEST_F(AutoMessageFileTest, AFailedSaveLeavesTheFileAsItWasAndSaysWhy) {
    WriteAutoMessages(NumberedPosts(1, 12));
    const std::string before = ReadFileBytes("BRIVELLE.DAT");
    // Loads before the fault is set, since the save works from the loaded list. All twelve posts
    // are valid, so the load itself writes nothing.
    ASSERT_TRUE(Load());
    InjectFileFault(FileStep::Write, EIO);
    bool saved = true;
    RunOutcome outcome = RunRoutine([this, &saved] { saved = SaveAutoMessages(TheConsole, AddChange(NumberedPost(99))); });
    EXPECT_FALSE(outcome.Ended);
    EXPECT_FALSE(saved);
    EXPECT_EQ(TrimmedRow(24), "\xFE Cannot write BRIVELLE.DAT: Input/output error");
    EXPECT_EQ(ReadFileBytes("BRIVELLE.DAT"), before);
    EXPECT_EQ(OtherEntries(), std::vector<std::string>{});
}

// As a user without the right to write it (mode 444; an unprivileged user even
// when the tests run as root): the posts are listed, the pruning is refused
// with the reason, and the file stays.
TEST_F(AutoMessageFileTest, AFileTheUserMayNotWriteIsListedAndKept) {
    // Opens the directory to everyone, so that the refusal comes from the file's own mode and not
    // from the directory.
    chmod(".", 0777);
    WriteAutoMessages({NumberedPost(1), "Old~01-01-2020~x"});
    const std::string before = ReadFileBytes("BRIVELLE.DAT");
    chmod("BRIVELLE.DAT", 0444);
    // Giving up root cannot be undone within a process, so a child does it and the test process
    // keeps its rights.
    pid_t child = fork();
    if (child == 0) {
        constexpr uid_t Nobody = 65534;
        // The order matters: once the user is changed, the process may no longer change its
        // groups. Status 99 tells a failed change apart from the failed checks 1 to 3.
        if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(Nobody) != 0 || setuid(Nobody) != 0)) _exit(99);
        RunOutcome outcome = RunRoutine([this] { Load(); });
        // A failed expectation in the child would not reach the parent, so each check has its own
        // exit status; _exit also skips the exit handlers inherited from the test program.
        if (outcome.Ended) _exit(1);
        if (DrawnNumbers() != std::vector<int>{1}) _exit(2);
        _exit(TrimmedRow(24) == "\xFE Cannot write BRIVELLE.DAT: Permission denied" ? 0 : 3);
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(ReadFileBytes("BRIVELLE.DAT"), before);
}

TEST_F(AutoMessageFileTest, AnUnreadableFileEndsWithAReport) {
    // A directory in the file's place makes the reading itself fail. Unlike a failed pruning,
    // which only leaves a message, this ends the program.
    std::filesystem::create_directory("BRIVELLE.DAT");
    RunOutcome outcome = RunRoutine([this] { Load(); });
    EXPECT_TRUE(outcome.Ended);
    EXPECT_EQ(outcome.Status, 74) << "a file that cannot be used";
    EXPECT_NE(outcome.Report.find("BRIVELLE.DAT"), std::string::npos);
}

}  // namespace
