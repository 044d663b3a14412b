#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "automessage_fixture.h"
#include "platform/files.h"

namespace {

class AutoMessageFileTest : public AutoMessageTest {
protected:
    // Loads as the editor does and records what it would draw.
    bool Load() {
        Drawn.clear();
        return LoadAutoMessages([this](const AutoMessage& post, int number) { Drawn.push_back({post, number}); });
    }
    std::vector<int> DrawnNumbers() {
        std::vector<int> numbers;
        for (const auto& [post, number] : Drawn) numbers.push_back(number);
        return numbers;
    }
    std::vector<std::pair<AutoMessage, int>> Drawn;
};

std::vector<std::string> Concat(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

struct ParseCase {
    const char* Why;
    std::string Line;
    bool Valid;
    std::string Poster;
    std::string Date;
    std::string Text;
};

TEST_F(AutoMessageFileTest, ParsingFollowsTheDoorsRules) {
    const std::string long_text(100, 'x');
    const std::vector<ParseCase> cases = {
        {"a plain post", "Bob~12-22-2026~Hello", true, "Bob", "12-22-2026", "Hello"},
        {"empty poster", "~12-22-2026~Hi", true, "UNKNOWN", "12-22-2026", "Hi"},
        {"blank poster", "   ~12-22-2026~Hi", true, "UNKNOWN", "12-22-2026", "Hi"},
        {"the day is not checked against the month", "Bob~02-31-2026~Hi", true, "Bob", "02-31-2026", "Hi"},
        {"last year still counts", "Bob~01-01-2025~Hi", true, "Bob", "01-01-2025", "Hi"},
        {"two years back", "Bob~12-31-2024~Hi", false, "Bob", "12-31-2024", ""},
        {"no upper bound on the year", "Bob~12-22-9999~Hi", true, "Bob", "12-22-9999", "Hi"},
        {"the date is cut to ten characters", "Bob~12-22-2026xyz~Hi", true, "Bob", "12-22-2026", "Hi"},
        {"month 13", "Bob~13-01-2026~Hi", false, "Bob", "13-01-2026", ""},
        {"month 0", "Bob~00-01-2026~Hi", false, "Bob", "00-01-2026", ""},
        {"day 32", "Bob~01-32-2026~Hi", false, "Bob", "01-32-2026", ""},
        {"day 0", "Bob~01-00-2026~Hi", false, "Bob", "01-00-2026", ""},
        {"a date that is no date", "Bob~yesterday~Hi", false, "Bob", "yesterday", ""},
        {"a month with a point", "Bob~1.-05-2026~Hi", true, "Bob", "1.-05-2026", "Hi"},
        {"no text", "Bob~12-22-2026~", false, "Bob", "12-22-2026", ""},
        {"a text of blanks", "Bob~12-22-2026~   ", false, "Bob", "12-22-2026", ""},
        {"no second separator", "Bob~12-22-2026", false, "Bob", "", ""},
        {"nothing after the poster", "Bob~", false, "Bob", "", ""},
        {"no separator at all", "Bob", false, "Bob", "", ""},
        {"the text may hold the separator", "Bob~12-22-2026~a~b", true, "Bob", "12-22-2026", "a~b"},
        {"the text is cut to 76", "Bob~12-22-2026~" + long_text, true, "Bob", "12-22-2026", long_text.substr(0, 76)},
        {"blanks around the fields", " Bob ~12-22-2026~ Hi ", true, "Bob", "12-22-2026", "Hi"},
        {"a blank before the date costs its last digit", "Bob~ 12-22-2026~Hi", false, "Bob", "12-22-202", ""},
    };
    for (const ParseCase& c : cases) {
        AutoMessage post;
        EXPECT_EQ(ParseAutoMessage(c.Line, post), c.Valid) << c.Why;
        EXPECT_EQ(post.Poster, c.Poster) << c.Why;
        EXPECT_EQ(post.Date, c.Date) << c.Why;
        if (c.Valid) {
            EXPECT_EQ(post.Text, c.Text) << c.Why;
        }
    }
}

TEST_F(AutoMessageFileTest, TheYearRuleFollowsTheSystemDate) {
    UseDate(1995, 3, 7);
    AutoMessage post;
    EXPECT_TRUE(ParseAutoMessage("Bob~01-01-1994~Hi", post));
    EXPECT_FALSE(ParseAutoMessage("Bob~12-31-1993~Hi", post));
    EXPECT_TRUE(ParseAutoMessage("Bob~02-31-1995~Hi", post));
    EXPECT_EQ(post.Month, 2);
    EXPECT_EQ(post.Day, 31);
    EXPECT_EQ(post.Year, 1995);
}

TEST_F(AutoMessageFileTest, AnEmptyFileIsDeletedAndMeansNoPosts) {
    WriteFileBytes("BRIVELLE.DAT", "");
    EXPECT_FALSE(Load());
    EXPECT_FALSE(FileExists("BRIVELLE.DAT"));
    EXPECT_EQ(AutoMessageList.ShownCount, 0);
}

TEST_F(AutoMessageFileTest, AMissingFileMeansNoPostsAndIsNotCreated) {
    EXPECT_FALSE(Load());
    EXPECT_FALSE(FileExists("BRIVELLE.DAT"));
}

TEST_F(AutoMessageFileTest, LinesWithoutASeparatorAreSkippedAndTheFileIsLeftAlone) {
    const std::string bytes = "no separator here\r\n\r\n   \r\nnor here\r\n";
    WriteFileBytes("BRIVELLE.DAT", bytes);
    EXPECT_TRUE(Load());
    EXPECT_TRUE(Drawn.empty());
    EXPECT_EQ(AutoMessageList.KeptCount, 0);
    EXPECT_EQ(AutoMessageList.ShownCount, 0);
    EXPECT_EQ(ReadFileBytes("BRIVELLE.DAT"), bytes);
}

TEST_F(AutoMessageFileTest, TwentyPostsKeepSeventeenAndListTheLastNine) {
    WriteAutoMessages(NumberedPosts(1, 20));
    const std::string before = ReadFileBytes("BRIVELLE.DAT");
    EXPECT_TRUE(Load());
    EXPECT_EQ(AutoMessageList.KeptCount, 17);
    EXPECT_EQ(AutoMessageList.KeptLines[0], NumberedPost(1));
    EXPECT_EQ(AutoMessageList.KeptLines[16], NumberedPost(17));
    EXPECT_EQ(AutoMessageList.ShownCount, 9);
    EXPECT_EQ(AutoMessageList.ShownSlots[0], "");
    for (int k = 1; k <= 9; ++k) EXPECT_EQ(AutoMessageList.ShownSlots[static_cast<size_t>(k)], NumberedPost(k + 8));
    EXPECT_EQ(DrawnNumbers(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(Drawn.front().first.Poster, "Poster 9");
    EXPECT_EQ(ReadFileBytes("BRIVELLE.DAT"), before) << "a load of valid posts writes nothing";

    AutoMessageList.ReplaceSlot = 3;
    SaveAutoMessages();
    std::vector<std::string> expected = NumberedPosts(9, 10);
    expected = Concat(expected, NumberedPosts(12, 17));
    EXPECT_EQ(AutoMessageLines(), expected) << "the first save writes the nine listed, less the deleted one";
}

TEST_F(AutoMessageFileTest, FailedPostsOfTheWindowArePrunedAndTheirNumbersSkipped) {
    std::vector<std::string> lines = NumberedPosts(1, 4);
    lines.push_back("Broken~12-22-2026");
    lines.push_back(NumberedPost(5));
    lines.push_back("Old~01-01-2024~Two years back");
    lines.push_back(NumberedPost(6));
    lines.push_back("just a note without separator");
    lines.push_back(NumberedPost(7));
    WriteAutoMessages(lines);
    EXPECT_TRUE(Load());
    EXPECT_EQ(AutoMessageList.ShownCount, 9);
    EXPECT_EQ(DrawnNumbers(), (std::vector<int>{1, 2, 3, 4, 6, 8, 9}));
    EXPECT_EQ(AutoMessageList.ShownSlots[5], "Broken~12-22-2026") << "a failed line keeps its slot";
    EXPECT_EQ(AutoMessageLines(), NumberedPosts(1, 7)) << "both failures pruned; the skipped line goes with the rewrite";
}

TEST_F(AutoMessageFileTest, PruningRewritesOnlyKeptLinesAndKeepsTheOnesBeforeTheWindow) {
    std::vector<std::string> lines = NumberedPosts(1, 12);
    lines.push_back("Old~01-01-2020~Pruned");
    lines = Concat(lines, NumberedPosts(13, 20));
    WriteAutoMessages(lines);
    EXPECT_TRUE(Load());
    // Kept: posts 1-12, the old one, posts 13-16; the window is its last nine.
    EXPECT_EQ(DrawnNumbers(), (std::vector<int>{1, 2, 3, 4, 6, 7, 8, 9}));
    EXPECT_EQ(AutoMessageLines(), NumberedPosts(1, 16)) << "lines after the 17th are lost with the rewrite";
}

TEST_F(AutoMessageFileTest, OnlyTheFirst255CharactersOfALineCount) {
    const std::string poster(250, 'p');
    WriteAutoMessages({PostLine("Bob", "12-22-2026", std::string(285, 'x')), PostLine(poster, "12-22-2026", "Hi")});
    EXPECT_TRUE(Load());
    ASSERT_EQ(Drawn.size(), 1u) << "the second line's text lies beyond character 255";
    EXPECT_EQ(Drawn[0].first.Text, std::string(76, 'x'));
    EXPECT_EQ(AutoMessageLines(), (std::vector<std::string>{"Bob~12-22-2026~" + std::string(240, 'x')}));
}

TEST_F(AutoMessageFileTest, BinaryBytesAndCodePage437AreCleanedAway) {
    const std::string bytes = std::string("B\0o\x01" "b~12-22-2026~H\xFFi\r\n", 22) +
                              "J\x94rg~12-22-2026~Gr\x81\xE1" "e\r\n" + "\x80\x81\x82\x00\x7F\r\n" + "\x1B[2J~x\x07\r\n";
    WriteFileBytes("BRIVELLE.DAT", bytes);
    EXPECT_TRUE(Load());
    ASSERT_EQ(Drawn.size(), 2u);
    EXPECT_EQ(Drawn[0].first.Poster, "Bob");
    EXPECT_EQ(Drawn[0].first.Text, "Hi");
    EXPECT_EQ(Drawn[1].first.Poster, "Jrg");
    EXPECT_EQ(Drawn[1].first.Text, "Gre");
    EXPECT_EQ(AutoMessageList.ShownCount, 3);
    EXPECT_EQ(AutoMessageLines(), (std::vector<std::string>{"Bob~12-22-2026~Hi", "Jrg~12-22-2026~Gre"}))
        << "the malformed escape line is pruned, the others are written back as kept";
}

TEST_F(AutoMessageFileTest, AHugeLineCostsOnlyItsFirst255Characters) {
    std::string huge = "Big~12-22-2026~" + std::string(4 << 20, 'y');
    WriteFileBytes("BRIVELLE.DAT", std::string(3 << 20, 'z') + "\r\n" + huge + "\r\n" + NumberedPost(1) + "\r\n");
    const std::string before = ReadFileBytes("BRIVELLE.DAT");
    EXPECT_TRUE(Load());
    EXPECT_EQ(AutoMessageList.KeptCount, 2);
    EXPECT_EQ(AutoMessageList.KeptLines[0].size(), 255u);
    EXPECT_EQ(DrawnNumbers(), (std::vector<int>{1, 2}));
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
    EXPECT_EQ(AutoMessageList.KeptCount, 17);
    EXPECT_EQ(AutoMessageList.ShownSlots[9], NumberedPost(17));
    EXPECT_EQ(ReadFileBytes("BRIVELLE.DAT"), before);
}

TEST_F(AutoMessageFileTest, LineEndsOfEveryKindAreRead) {
    WriteFileBytes("BRIVELLE.DAT", NumberedPost(1) + "\n" + NumberedPost(2) + "\r" + NumberedPost(3));
    EXPECT_TRUE(Load());
    EXPECT_EQ(DrawnNumbers(), (std::vector<int>{1, 2, 3}));
}

TEST_F(AutoMessageFileTest, TheFileIsFoundWhateverItsLetterCase) {
    WriteFileBytes("brivelle.dat", CrLfLines({NumberedPost(1), "Old~01-01-2020~x"}));
    EXPECT_TRUE(Load());
    EXPECT_EQ(DrawnNumbers(), (std::vector<int>{1}));
    EXPECT_EQ(ReadFileBytes("brivelle.dat"), CrLfLines({NumberedPost(1)}));
    EXPECT_FALSE(FileExists("BRIVELLE.DAT"));
}

struct SaveCase {
    const char* Why;
    int Shown;
    float ReplaceSlot;
    std::string Replacement;
    std::string New;
    std::vector<std::string> Expected;
};

TEST_F(AutoMessageFileTest, SavingAppliesThePendingChange) {
    const std::string added = NumberedPost(50);
    const std::string edited = NumberedPost(60);
    const std::vector<SaveCase> cases = {
        {"nothing pending writes the listed posts", 3, 0, "", "", NumberedPosts(1, 3)},
        {"a deletion", 3, 2, "", "", {NumberedPost(1), NumberedPost(3)}},
        {"a replacement keeps the order", 3, 2, edited, "", {NumberedPost(1), edited, NumberedPost(3)}},
        {"a number above the listed posts", 3, 7, "", "", NumberedPosts(1, 3)},
        {"an addition to eight posts", 8, 0, "", added, Concat(NumberedPosts(1, 8), {added})},
        {"an addition to nine drops the oldest", 9, 0, "", added, Concat(NumberedPosts(2, 9), {added})},
        {"deleting the only post", 1, 1, "", "", {}},
    };
    for (const SaveCase& c : cases) {
        AutoMessageList = AutoMessageListRecord{};
        for (int k = 1; k <= c.Shown; ++k) AutoMessageList.ShownSlots[static_cast<size_t>(k)] = NumberedPost(k);
        AutoMessageList.ShownCount = c.Shown;
        AutoMessageList.ReplaceSlot = c.ReplaceSlot;
        AutoMessageList.PendingReplacement = c.Replacement;
        AutoMessageList.PendingNew = c.New;
        SaveAutoMessages();
        EXPECT_EQ(AutoMessageLines(), c.Expected) << c.Why;
        EXPECT_EQ(AutoMessageList.ReplaceSlot, 0) << c.Why;
        EXPECT_EQ(AutoMessageList.PendingNew, "") << c.Why;
        EXPECT_EQ(AutoMessageList.PendingReplacement, "") << c.Why;
    }
}

// Names left in the directory besides BRIVELLE.DAT (a temporary file, say).
std::vector<std::string> OtherEntries() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator("."))
        if (entry.path().filename() != "BRIVELLE.DAT") names.push_back(entry.path().filename().string());
    return names;
}

TEST_F(AutoMessageFileTest, AFailedPruningLeavesTheFileAsItWasAndEndsWithAReport) {
    for (FileStep step : {FileStep::Open, FileStep::Write, FileStep::Sync, FileStep::Rename}) {
        WriteAutoMessages({NumberedPost(1), "Old~01-01-2020~x", NumberedPost(2)});
        const std::string before = ReadFileBytes("BRIVELLE.DAT");
        InjectFileFault(step, ENOSPC);
        RunOutcome outcome = RunRoutine([this] { Load(); });
        EXPECT_TRUE(outcome.Ended);
        EXPECT_EQ(outcome.Status, 1);
        EXPECT_NE(outcome.Report.find("BRIVELLE.DAT"), std::string::npos) << outcome.Report;
        EXPECT_EQ(ReadFileBytes("BRIVELLE.DAT"), before);
        EXPECT_EQ(OtherEntries(), std::vector<std::string>{});
        ClearFileFaults();
    }
}

TEST_F(AutoMessageFileTest, AFailedSaveLeavesTheFileAsItWas) {
    WriteAutoMessages(NumberedPosts(1, 12));
    const std::string before = ReadFileBytes("BRIVELLE.DAT");
    ASSERT_TRUE(Load());
    AutoMessageList.PendingNew = NumberedPost(99);
    InjectFileFault(FileStep::Write, EIO);
    RunOutcome outcome = RunRoutine(SaveAutoMessages);
    EXPECT_TRUE(outcome.Ended);
    EXPECT_EQ(outcome.Status, 1);
    EXPECT_EQ(ReadFileBytes("BRIVELLE.DAT"), before);
    EXPECT_EQ(OtherEntries(), std::vector<std::string>{});
}

TEST_F(AutoMessageFileTest, AReadOnlyDirectoryRefusesTheRewriteAndKeepsTheFile) {
    if (geteuid() == 0) GTEST_SKIP() << "root may write anywhere";
    WriteAutoMessages({NumberedPost(1), "Old~01-01-2020~x"});
    const std::string before = ReadFileBytes("BRIVELLE.DAT");
    chmod(".", 0555);
    RunOutcome outcome = RunRoutine([this] { Load(); });
    chmod(".", 0755);
    EXPECT_TRUE(outcome.Ended);
    EXPECT_EQ(outcome.Status, 1);
    EXPECT_EQ(ReadFileBytes("BRIVELLE.DAT"), before);
}

TEST_F(AutoMessageFileTest, AnUnreadableFileEndsWithAReport) {
    std::filesystem::create_directory("BRIVELLE.DAT");
    RunOutcome outcome = RunRoutine([this] { Load(); });
    EXPECT_TRUE(outcome.Ended);
    EXPECT_EQ(outcome.Status, 1);
    EXPECT_NE(outcome.Report.find("BRIVELLE.DAT"), std::string::npos);
}

}  // namespace
