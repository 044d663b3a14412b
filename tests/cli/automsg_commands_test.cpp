/*
 * Runs the automsg post, list, delete and kill commands through RunCli and checks the exit status,
 * both outputs and the bytes of the post file. The commands have to agree with the editor: the
 * same line format, the same limit of nine listed posts and the same numbers. Each test writes or
 * removes BRIVELLE.DAT first and then reads it back, directly or through the list command. Posts
 * are dated with the fixture's Today and Year, so the expected texts are put together at run time.
 */
#include <nlohmann/json.hpp>

#include "cli/cli_fixture.h"
#include "platform/clock.h"
#include "platform/system_clock.h"

namespace {

class AutomsgCommandsTest : public DatedCliTest {
protected:
    void SetUp() override {
        // This override replaces the base version, so the base has to be called explicitly or its
        // preparation would be skipped.
        DatedCliTest::SetUp();
        MakeDoorDirectory();
    }
    // Gives the line as stored, with its CR LF, so several results can be joined into the contents
    // of a file.
    std::string Post(const std::string& poster, const std::string& text) { return poster + "~" + Today + "~" + text + "\r\n"; }
};

TEST_F(AutomsgCommandsTest, PostWritesTheLineAddWrites) {
    // YEAR and TODAY are placeholders filled in when a case runs, which keeps the dates current in
    // whatever year the tests are run. The date 3-7 is stored padded as 03-07, and 02-29 is
    // accepted whether or not the year is a leap year, while 02-30 is refused.
    struct Case {
        std::vector<std::string> Arguments;
        int Status;
        std::string Line;  // the file afterwards, when accepted
    } const cases[] = {
        {{"Hello"}, 0, "UNKNOWN~TODAY~Hello"},
        {{"--name", "  Sysop  ", "  Hi there  "}, 0, "Sysop~TODAY~Hi there"},
        {{"--name", "   ", "x"}, 1, ""},
        {{"--name", "", "x"}, 1, ""},
        {{"--name", std::string(40, 'n'), "x"}, 0, std::string(40, 'n') + "~TODAY~x"},
        {{"--name", std::string(41, 'n'), "x"}, 1, ""},
        {{"--date", "", "x"}, 1, ""},
        {{"--date", "3-7-YEAR", "Dated"}, 0, "UNKNOWN~03-07-YEAR~Dated"},
        {{"--date", "02-29-YEAR", "Leap"}, 0, "UNKNOWN~02-29-YEAR~Leap"},
        {{std::string(76, 't')}, 0, "UNKNOWN~TODAY~" + std::string(76, 't')},
        {{std::string(77, 't')}, 1, ""},
        {{"   "}, 1, ""},
        {{""}, 1, ""},
        {{"--date", "02-30-YEAR", "x"}, 1, ""},
        {{"--date", "13-01-YEAR", "x"}, 1, ""},
        {{"--date", "01-01-1990", "x"}, 1, ""},
        {{"--date", "01/01/YEAR", "x"}, 1, ""},
        {{"a~b"}, 1, ""},
        {{"Caf\xc3\xa9"}, 1, ""},
        {{"--name", "Ren\xc3\xa9", "x"}, 1, ""},
        {{"\xe2\x82"}, 1, ""},
    };
    for (const Case& c : cases) {
        std::vector<std::string> arguments{"automsg", "post"};
        // Each argument is copied, since the replacement edits it and the table is const.
        for (std::string a : c.Arguments) {
            if (size_t at = a.find("YEAR"); at != std::string::npos) a.replace(at, 4, Year);
            arguments.push_back(a);
        }
        SCOPED_TRACE(arguments.back());
        // Every case needs the file to be absent: an accepted post must become its only line, and
        // a refused one must not create it.
        std::remove("BRIVELLE.DAT");
        CliOutcome outcome = RunCli(arguments);
        EXPECT_EQ(outcome.Status, c.Status) << outcome.Err;
        if (c.Status != 0) {
            // Searching backwards from position 0 can match only at the start, so this tests for
            // the prefix.
            EXPECT_EQ(outcome.Err.rfind("bvconfig: ", 0), 0u);
            EXPECT_FALSE(FileExists("BRIVELLE.DAT"));
            continue;
        }
        std::string line = c.Line;
        if (size_t at = line.find("TODAY"); at != std::string::npos) line.replace(at, 5, Today);
        if (size_t at = line.find("YEAR"); at != std::string::npos) line.replace(at, 4, Year);
        EXPECT_EQ(ReadFileBytes("BRIVELLE.DAT"), line + "\r\n");
    }
}

// One rule for --name and TEXT: cleaned, then refused when empty or too long, never cut.
TEST_F(AutomsgCommandsTest, ARefusedPostSaysWhy) {
    // An empty Err marks a post that is accepted. The name with two spaces on each side has 44
    // characters as given but 40 once cleaned, so it passes, while 41 letters do not.
    struct Case {
        std::vector<std::string> Arguments;
        std::string Err;
    } const cases[] = {
        {{"--name", std::string(41, 'n'), "x"}, "bvconfig: --name has 41 characters: a poster has at most 40\n"},
        {{"--name", "  " + std::string(40, 'n') + "  ", "x"}, ""},
        {{std::string(77, 't')}, "bvconfig: TEXT has 77 characters: a post has at most 76\n"},
        {{"--name", "", "x"}, "bvconfig: --name is empty: leave --name out to post as UNKNOWN\n"},
        {{"--name", "   ", "x"}, "bvconfig: --name is empty: leave --name out to post as UNKNOWN\n"},
        {{"--date", "", "x"}, "bvconfig: --date is empty: leave --date out for today's date\n"},
        // An empty value attached to its option is the same empty value, not a missing one.
        {{"--name=", "x"}, "bvconfig: --name is empty: leave --name out to post as UNKNOWN\n"},
        {{"--date=", "x"}, "bvconfig: --date is empty: leave --date out for today's date\n"},
        {{""}, "bvconfig: TEXT is blank: a post needs a text\n"},
        {{"--name", "a~b", "x"}, "bvconfig: --name holds '~': the door takes printable ASCII characters other than ~\n"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> arguments{"automsg", "post"};
        arguments.insert(arguments.end(), c.Arguments.begin(), c.Arguments.end());
        SCOPED_TRACE(c.Err);
        std::remove("BRIVELLE.DAT");
        CliOutcome outcome = RunCli(arguments);
        EXPECT_EQ(outcome.Status, c.Err.empty() ? 0 : 1);
        // The whole message is compared, so a change to its wording in the program has to be made
        // in the table as well.
        EXPECT_EQ(outcome.Err, c.Err);
        EXPECT_EQ(FileExists("BRIVELLE.DAT"), c.Err.empty());
    }
}

TEST_F(AutomsgCommandsTest, ATenthPostPushesOutTheOldestListed) {
    std::string file;
    // Nine posts fill the listing exactly, so the next one has to push out P1 and leave P2 at the
    // start of the file.
    for (int i = 1; i <= 9; ++i) file += Post("P" + std::to_string(i), "post " + std::to_string(i));
    WriteFileBytes("BRIVELLE.DAT", file);
    ASSERT_EQ(RunCli({"automsg", "post", "tenth"}).Status, 0);
    std::string after = ReadFileBytes("BRIVELLE.DAT");
    EXPECT_EQ(after.find("P1~"), std::string::npos);
    EXPECT_EQ(after.substr(0, 3), "P2~");
    EXPECT_NE(after.find("UNKNOWN~" + Today + "~tenth\r\n"), std::string::npos);
}

TEST_F(AutomsgCommandsTest, ListShowsTheEditorsNumbersAndNeverChangesTheFile) {
    // The line without a tilde takes no number. Bob's post has month 13, so it is not listed but
    // still uses up number 2, which is why Cy appears as 3 and the list has a gap.
    const std::string file = Post("Ann", "first") + "no tilde here\r\n" + "Bob~13-01-" + Year + "~bad month\r\n" +
                             Post("Cy", "third");
    WriteFileBytes("BRIVELLE.DAT", file);
    CliOutcome text = RunCli({"automsg", "list"});
    EXPECT_EQ(text.Status, 0);
    EXPECT_EQ(text.Out, "1  " + Today + "  Ann: first\n3  " + Today + "  Cy: third\n");
    nlohmann::json list = nlohmann::json::parse(RunCli({"automsg", "list", "--json"}).Out);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[1]["number"], 3);
    EXPECT_EQ(list[1]["poster"], "Cy");
    EXPECT_EQ(list[1]["date"], Today);
    EXPECT_EQ(list[1]["text"], "third");
    EXPECT_EQ(ReadFileBytes("BRIVELLE.DAT"), file) << "listing pruned the file";
    // A failure leaves standard output empty and does not print an empty JSON list, so a reader
    // can tell it from a file without posts.
    CliOutcome elsewhere = RunCli({"-d", "/", "automsg", "list", "--json"});
    EXPECT_EQ(elsewhere.Status, 74) << "no door files in /";
    EXPECT_EQ(elsewhere.Out, "");
}

TEST_F(AutomsgCommandsTest, DeleteTakesTheNumberTheEditorShows) {
    WriteFileBytes("BRIVELLE.DAT", Post("Ann", "first") + "Bob~13-01-" + Year + "~bad\r\n" + Post("Cy", "third"));
    EXPECT_EQ(RunCli({"automsg", "delete", "2"}).Status, 1) << "2 is a pruned post, not listed";
    EXPECT_EQ(RunCli({"automsg", "delete", "7"}).Err,
              "bvconfig: no post is listed as '7' (see 'bvconfig automsg list'); nothing was deleted\n");
    // The options --poster and --text must match the numbered post or the deletion is refused.
    // Post 3 belongs to Cy, so Ann does not match; an empty --text is still compared and is not
    // taken as a missing option.
    EXPECT_EQ(RunCli({"automsg", "delete", "3", "--poster", "Ann"}).Status, 1);
    EXPECT_EQ(RunCli({"automsg", "delete", "1", "--text="}).Status, 1) << "post 1 holds a text, not an empty one";
    // The higher number is deleted first, so the number 1 used afterwards still means Ann's post.
    ASSERT_EQ(RunCli({"automsg", "delete", "3"}).Status, 0);
    EXPECT_EQ(RunCli({"automsg", "list"}).Out, "1  " + Today + "  Ann: first\n");
    ASSERT_EQ(RunCli({"automsg", "delete", "1", "--text=first", "--poster=Ann"}).Status, 0);
    EXPECT_EQ(RunCli({"automsg", "list"}).Out, "");
}

TEST_F(AutomsgCommandsTest, KillOnlyWithYes) {
    WriteFileBytes("BRIVELLE.DAT", Post("Ann", "first"));
    // Without --yes the command does not ask; it ends with status 1 and the file stays.
    CliOutcome refused = RunCli({"automsg", "kill"});
    EXPECT_EQ(refused.Status, 1);
    EXPECT_TRUE(FileExists("BRIVELLE.DAT"));
    EXPECT_EQ(RunCli({"automsg", "kill", "--yes"}).Status, 0);
    EXPECT_EQ(RunCli({"automsg", "list"}).Out, "");
}

}  // namespace
