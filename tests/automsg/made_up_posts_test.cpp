/*
 * Checks the generator that puts a post together from random list entries, both alone and opened
 * from the editor. The expected post is not written down: Replay seeds the console's random
 * generator with the same number and repeats the draws in the same order, so a test compares the
 * screen or the stored line with what those draws select. This works only while Replay and the
 * generator screen make the same draws in the same sequence. Two tests look at the distribution of
 * DrawListIndex itself, and one at the lengths of the list entries.
 */
#include <gtest/gtest.h>

#include <map>

#include "automessage_fixture.h"
#include "automsg/made_up_posts.h"
#include "shell/frame.h"
#include "platform/keyboard.h"
#include "platform/random.h"
#include "shell/console.h"
#include "toolkit/screen_primitives.h"

namespace {

// The positions count from 1, as DrawListIndex returns them, and index the lists directly, so
// entry 0 of a list is never part of a drawn post.
struct ExpectedPost {
    long long Tagline = 0;
    long long Surname = 0;
    long long FirstName = 0;
    std::string Poster(const Console& console) const {
        return console.NameLists.FirstNames[static_cast<size_t>(FirstName)] + " " +
               console.NameLists.Surnames[static_cast<size_t>(Surname)];
    }
    const std::string& Text(const Console& console) const { return console.NameLists.Taglines[static_cast<size_t>(Tagline)]; }
};

class MadeUpPostTest : public AutoMessageTest {
protected:
    static constexpr double Seed = 42;
    // The opening draws in their order, then the draws of each key.
    ExpectedPost Replay(const std::string& keys) {
        // This restarts the generator the console itself uses. Call Replay after the run it is
        // compared with, or seed again before the next run.
        SeedRandom(TheConsole.Random, Seed);
        ExpectedPost post;
        post.Tagline = DrawListIndex(TheConsole.Random, 215);
        post.Surname = DrawListIndex(TheConsole.Random, 390);
        post.FirstName = DrawListIndex(TheConsole.Random, 290);
        for (char key : keys) {
            if (key == 'A') post.Tagline = DrawListIndex(TheConsole.Random, 215);
            if (key == 'B') post.Surname = DrawListIndex(TheConsole.Random, 390);
            // For B the surname is drawn before the first name; swapping these lines would hand
            // each draw to the other list and change both names. For ABFL the replay makes eight
            // draws: three for the opening, then one, two, one and one.
            if (key == 'B' || key == 'F') post.FirstName = DrawListIndex(TheConsole.Random, 290);
            if (key == 'L') post.Surname = DrawListIndex(TheConsole.Random, 390);
        }
        return post;
    }
    RunOutcome RunGenerator() {
        SeedRandom(TheConsole.Random, Seed);
        return RunScreen(TheConsole, FakeAutoMessageGenerator);
    }
    void ExpectShown(const ExpectedPost& post, const std::string& why) {
        EXPECT_EQ(TrimmedRow(5), "Posted By: " + post.Poster(TheConsole) + " on December 22, 2O26") << why;
        EXPECT_EQ(TrimmedRow(6), post.Text(TheConsole)) << why;
    }
};

TEST_F(MadeUpPostTest, DrawsCoverEveryEntryWithTheEndsHalfAsOften) {
    SeedRandom(TheConsole.Random, 12345);
    std::map<long long, int> counts;
    const int per_entry = 4000;
    for (int i = 0; i < 290 * per_entry; ++i) ++counts[DrawListIndex(TheConsole.Random, 290)];
    EXPECT_EQ(counts.begin()->first, 1);
    EXPECT_EQ(counts.rbegin()->first, 290);
    // Checked before the lookups below, because operator[] on a map adds a zero entry for an index
    // that was never drawn.
    EXPECT_EQ(counts.size(), 290u);
    // With 1,160,000 draws this is about 4014 for an inner entry, and an end should get about
    // 2007. The bounds are then roughly 3010 to 5017 for inner entries and 1405 to 2609 for the
    // ends, so the two bands do not overlap.
    double inner = 290.0 * per_entry / 289.0;  // the inner entries share 289 slots of width one
    for (long long index = 2; index <= 289; ++index) {
        EXPECT_GT(counts[index], 0.75 * inner) << index;
        EXPECT_LT(counts[index], 1.25 * inner) << index;
    }
    for (long long end : {1LL, 290LL}) {
        EXPECT_GT(counts[end], 0.35 * inner) << end;
        EXPECT_LT(counts[end], 0.65 * inner) << end;
    }
}

TEST_F(MadeUpPostTest, EachListIsDrawnOverItsWholeLength) {
    SeedRandom(TheConsole.Random, 7);
    for (size_t entries : {215u, 390u}) {
        long long lowest = entries, highest = 0;
        // With 390 entries each end should come up about 257 times in 200,000 draws, so an end
        // that is missing points to a wrong range and not to chance.
        for (int i = 0; i < 200000; ++i) {
            long long index = DrawListIndex(TheConsole.Random, entries);
            lowest = std::min(lowest, index);
            highest = std::max(highest, index);
        }
        EXPECT_EQ(lowest, 1) << entries;
        EXPECT_EQ(highest, static_cast<long long>(entries)) << entries;
    }
}

TEST_F(MadeUpPostTest, TheScreenShowsAPostDrawnTaglineFirst) {
    RunOutcome outcome = RunGenerator();
    EXPECT_TRUE(outcome.WaitingForKey);
    // The menu is exactly 80 characters, 70 in its items and 10 in the gaps, so the row is
    // compared untrimmed.
    EXPECT_EQ(RowText(3), "[A]utoMessage  [B]oth Names  [F]irst Name  [L]ast Name  [S]ave Message  [R]eturn");
    EXPECT_EQ(ForegroundAt(3, 2), LineColour(TheConsole, 2));
    ExpectShown(Replay(""), "opening");
    for (int row = 7; row <= 22; ++row) EXPECT_EQ(TrimmedRow(row), "") << row;
}

TEST_F(MadeUpPostTest, KeysDrawTheirPartsAgain) {
    for (const std::string keys : {"A", "B", "F", "L", "ABFL", "abfl"}) {
        ResetProgramState(TheConsole);
        DrawStartingFrame();
        ScriptKeys(keys);
        RunGenerator();
        // Replay knows capitals only, so the keys are folded for it, and abfl has to give the same
        // post as ABFL.
        ExpectShown(Replay(UpperCase(keys)), keys);
    }
}

TEST_F(MadeUpPostTest, OtherKeysShowTheSamePost) {
    ScriptKeys("xZ1 ");
    ScriptKey(Key::Up);
    ScriptKey(Key::Function(1));
    RunGenerator();
    ExpectShown(Replay(""), "unknown keys");
}

TEST_F(MadeUpPostTest, SaveOnAnEmptyFileCreatesItWithThePost) {
    // The generator is run directly here, so F is its own key and draws a new first name before S
    // stores the post and leaves.
    ScriptKeys("F");
    ScriptKeys("S");
    RunOutcome outcome = RunGenerator();
    EXPECT_TRUE(outcome.Returned);
    ExpectedPost post = Replay("F");
    EXPECT_EQ(AutoMessageLines(), (std::vector<std::string>{post.Poster(TheConsole) + "~12-22-2026~" + post.Text(TheConsole)}));
}

TEST_F(MadeUpPostTest, SaveAfterNineListedPostsDropsTheOldest) {
    WriteAutoMessages(NumberedPosts(1, 9));
    // The editor takes the F and opens the generator, so it draws nothing and the expected post is
    // the opening one.
    ScriptKeys("Fs");
    SeedRandom(TheConsole.Random, Seed);  // the listing draws nothing, so the generator opens on this seed
    RunOutcome outcome = RunEditor();
    EXPECT_TRUE(outcome.WaitingForKey);
    // Posts 2 to 9 and the new one make nine again, and the new one is listed as number 9.
    std::vector<std::string> expected = NumberedPosts(2, 9);
    ExpectedPost post = Replay("");
    expected.push_back(post.Poster(TheConsole) + "~12-22-2026~" + post.Text(TheConsole));
    EXPECT_EQ(AutoMessageLines(), expected);
    EXPECT_EQ(ListedPosts().back(), "9 " + post.Poster(TheConsole) + "|" + post.Text(TheConsole));
}

TEST_F(MadeUpPostTest, ReturnAndEscLeaveWithoutSaving) {
    for (const std::string& key : {std::string("R"), std::string("r"), Key::Escape}) {
        ResetProgramState(TheConsole);
        DrawStartingFrame();
        // Twelve posts are stored but only nine are listed. Comparing the bytes shows that neither
        // the listing nor leaving the generator drops the other three.
        WriteAutoMessages(NumberedPosts(1, 12));
        const std::string before = ReadFileBytes("BRIVELLE.DAT");
        ScriptKeys("F");
        ScriptKey(key);
        RunOutcome outcome = RunEditor();
        EXPECT_TRUE(outcome.WaitingForKey);
        EXPECT_EQ(ReadFileBytes("BRIVELLE.DAT"), before);
        EXPECT_EQ(TrimmedRow(3).substr(0, 6), "[A]dd ") << "back in the editor listing";
        EXPECT_EQ(ListedPosts().size(), 9u);
    }
}

TEST_F(MadeUpPostTest, MadeUpPostsFitTheLimitsOfTypedOnes) {
    const NameListsRecord& lists = TheConsole.NameLists;
    size_t longest_first = 0, longest_surname = 0;
    for (size_t i = 1; i < lists.FirstNames.size(); ++i) longest_first = std::max(longest_first, lists.FirstNames[i].size());
    for (size_t i = 1; i < lists.Surnames.size(); ++i) longest_surname = std::max(longest_surname, lists.Surnames[i].size());
    // The longest first name, a space and the longest surname bound any pair that can be drawn, so
    // the combinations need not be tried one by one. The loops start at 1 because entry 0 is never
    // drawn.
    EXPECT_LE(longest_first + 1 + longest_surname, 40u);
    for (size_t i = 1; i < lists.Taglines.size(); ++i) {
        EXPECT_LE(lists.Taglines[i].size(), 76u) << lists.Taglines[i];
        // A tilde separates the fields of a stored line, so one inside a tagline would break the
        // post apart.
        EXPECT_EQ(lists.Taglines[i].find('~'), std::string::npos) << lists.Taglines[i];
    }
}

TEST_F(MadeUpPostTest, TheGeneratorScreen) {
    WriteAutoMessages(NumberedPosts(1, 9));
    ScriptKeys("F");
    RunEditor();
    EXPECT_TRUE(MatchesGoldenScreen("automsg_generator"));
}

}  // namespace
