// The faults a script met, each through the real program: what it exits with,
// what it says, and that nothing changed where nothing should.
#include <sys/stat.h>

#include <nlohmann/json.hpp>

#include "cli/cli_binary.h"
#include "cli/cli_fixture.h"
#include "platform/clock.h"
#include "platform/system_clock.h"
#include "support/door_node_process.h"

namespace {

// Drives the real program as a child process over BRIVELLE.CFG and BRIVELLE.DAT files written into
// a scratch directory, then compares exit status, error text and file bytes exactly. Refused input
// is expected to end with 1 and a failed read or write with 74, and after a refused or failed
// change the file must still hold the bytes it had before. Post files are built with the day the
// base fixture stores during set-up, so they can be made only inside a test body. The two tests of
// failing output share one table of printing commands, while the delete test lets a second process
// write between two runs.
class CliFaultsTest : public DatedCliTest {
protected:
    // Numbers start at 1 and appear in both poster and text, so a post can be recognised after the
    // list is renumbered: Posts(2) yields P1 with "post 1" and P2 with "post 2", each line ended
    // by CRLF.
    std::string Posts(int count) {
        std::string file;
        for (int i = 1; i <= count; ++i) file += "P" + std::to_string(i) + "~" + Today + "~post " + std::to_string(i) + "\r\n";
        return file;
    }
};

// Only the first field of BinaryRun is filled; the rest keep their defaults, so output is
// captured, SIGPIPE has its default action and the child keeps the test's own user.
BinaryOutcome RunBvconfig(std::vector<std::string> arguments) { return RunBinary({std::move(arguments)}); }

// An unset variable in a loop (`config set MS "$LIMT"`) must not reset a setting.
TEST_F(CliFaultsTest, AnEmptyValueIsRefusedForEveryKindOfSetting) {
    // Holds a value for each setting tried below, so a reset of any of them would show as a change
    // in the bytes.
    const std::string file = "AC:10\r\nMS:900\r\nTS:Our topic\r\nF3:macro\r\nC1:12\r\nDE:5\r\nTT:1\r\nCL:/N\r\nSY:Hi\r\n";
    // Named is how the message must call the setting however the key was typed: "ms:" is reported
    // as MS and "ChatEntranceMessage" as SY. The DE and CL rows show that blanks alone count as
    // empty.
    struct Case {
        std::string Key, Value, Named;
    } const cases[] = {
        {"AC", "", "AC (MinimumAccessLevel)"}, {"MS", "", "MS (MaximumTimeLimit)"}, {"ms:", "", "MS (MaximumTimeLimit)"},
        {"TS", "", "TS (TopicSentence)"},      {"F3", "", "F3 (MacroKeys3)"},       {"C1", "", "C1 (Colours1)"},
        {"DE", "   ", "DE (StartupDelay)"},    {"TT", "", "TT (TitleFont)"},        {"CL", "  ", "CL (AutoCommandLine)"},
        {"ChatEntranceMessage", "", "SY (ChatEntranceMessage)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Key);
        WriteFileBytes("BRIVELLE.CFG", file);
        BinaryOutcome set = RunBvconfig({"config", "set", c.Key, c.Value});
        EXPECT_EQ(set.Status, 1);
        // The first two characters of Named are the key the hint must print, so "SY
        // (ChatEntranceMessage)" gives SY even though the long name was typed.
        std::string key = c.Named.substr(0, 2);
        EXPECT_EQ(set.Err, "bvconfig: an empty value is refused for " + c.Named + ": 'bvconfig config unset " + key +
                               "' returns it to its default\n");
        EXPECT_EQ(set.Out, "");
        EXPECT_EQ(ReadFileBytes("BRIVELLE.CFG"), file);
    }
}

// The commands that print, each with output that a full disk or a reader that
// has gone cannot take.
struct Listing {
    std::vector<std::string> Arguments;
};
const Listing Listings[] = {
    {{"config", "list"}},  {{"config", "list", "--json"}},  {{"config", "get", "MS"}}, {{"automsg", "list"}},
    {{"automsg", "list", "--json"}}, {{"check"}}, {{"check", "--json"}}, {{"--help"}}, {{"config", "set", "--help"}},
    {{"--version"}},
};

TEST_F(CliFaultsTest, OutputOnAFullDiskIsNoSuccess) {
    // The unknown key XX gives check something to report, and the MS line gives config get a
    // stored value.
    WriteFileBytes("BRIVELLE.CFG", "MS:900\r\nXX:junk\r\n");
    WriteFileBytes("BRIVELLE.DAT", Posts(3));
    for (const Listing& listing : Listings) {
        SCOPED_TRACE(listing.Arguments.front() + " " + listing.Arguments.back());
        // A command that printed nothing would never meet the full disk, so a captured run first
        // proves there is output to lose.
        ASSERT_FALSE(RunBvconfig(listing.Arguments).Out.empty()) << "the command prints nothing to fail on";
        // Writes to /dev/full fail with ENOSPC, but with buffered output the error may surface
        // only at a flush, so success can be reported only after that flush is checked.
        BinaryOutcome full = RunBinary({listing.Arguments, Output::DevFull});
        EXPECT_EQ(full.Status, 74);
        EXPECT_EQ(full.Err, "bvconfig: cannot write the output: No space left on device\n");
    }
}

// `| head -1`: the reader has gone; the program ends without a word, as Unix
// tools do: by SIGPIPE, or, where the caller ignores it, with 74.
TEST_F(CliFaultsTest, AClosedPipeEndsQuietly) {
    WriteFileBytes("BRIVELLE.CFG", "MS:900\r\nXX:junk\r\n");
    WriteFileBytes("BRIVELLE.DAT", Posts(3));
    for (const Listing& listing : Listings) {
        SCOPED_TRACE(listing.Arguments.front() + " " + listing.Arguments.back());
        // RunBinary closes the read end before it forks, so the first write already finds no
        // reader and the result does not depend on timing, as it would with a real head.
        BinaryOutcome killed = RunBinary({listing.Arguments, Output::ClosedPipe});
        EXPECT_EQ(killed.Signal, SIGPIPE);
        EXPECT_EQ(killed.Err, "");
        // An ignored SIGPIPE stays ignored across execv, so the write returns an error instead of
        // killing the program, which must then exit by itself and still say nothing.
        BinaryOutcome ignored = RunBinary({listing.Arguments, Output::ClosedPipe, true});
        EXPECT_EQ(ignored.Status, 74);
        EXPECT_EQ(ignored.Err, "");
    }
}

// A node posts between a script's list and its delete, which renumbers the
// list: the post given by its text is deleted, or nothing is.
TEST_F(CliFaultsTest, DeleteByTextSurvivesANodesPostBetweenListAndDelete) {
    WriteFileBytes("BRIVELLE.DAT", Posts(9));
    BinaryOutcome list = RunBvconfig({"automsg", "list", "--json"});
    ASSERT_EQ(list.Status, 0) << list.Err;
    nlohmann::json seen = nlohmann::json::parse(list.Out);
    ASSERT_EQ(seen[4]["number"], 5);
    const std::string text = seen[4]["text"], poster = seen[4]["poster"];
    ASSERT_EQ(text, "post 5");

    // Waiting for the node to finish fixes the order: its post is in the file before any delete
    // runs. The messages expected below show each older post one number lower, P5 moving from 5 to
    // 4, and the node's post at 9.
    ASSERT_EQ(WaitFor(StartNode({"append", "BRIVELLE.DAT", "1", "NODE"}, false)), 0);
    // Taken after the node's write, because a refused delete must keep that post too.
    const std::string after_node = ReadFileBytes("BRIVELLE.DAT");

    // In turn: a number gone stale, the right number and text with the wrong poster, a text
    // differing only by a trailing space, and the number now held by the node's post.
    struct Case {
        std::vector<std::string> Arguments;
        int Status;
        std::string Err;
    } const refused[] = {
        {{"automsg", "delete", "5", "--text", text}, 1,
         "bvconfig: post 5 is now \"P6: post 6\" of " + Today + ", not the post given; nothing was deleted\n"},
        {{"automsg", "delete", "4", "--text", text, "--poster", "P4"}, 1,
         "bvconfig: post 4 is now \"P5: post 5\" of " + Today + ", not the post given; nothing was deleted\n"},
        {{"automsg", "delete", "4", "--text", "post 5 "}, 1,
         "bvconfig: post 4 is now \"P5: post 5\" of " + Today + ", not the post given; nothing was deleted\n"},
        {{"automsg", "delete", "9", "--text", "x"}, 1,
         "bvconfig: post 9 is now \"NODE: NODE 1\" of " + Today + ", not the post given; nothing was deleted\n"},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.Arguments[2]);
        BinaryOutcome outcome = RunBvconfig(c.Arguments);
        EXPECT_EQ(outcome.Status, c.Status);
        EXPECT_EQ(outcome.Err, c.Err);
        EXPECT_EQ(ReadFileBytes("BRIVELLE.DAT"), after_node) << "a refused delete changed the file";
    }
    // The text and poster come from the list read before the node wrote; only the number is the
    // new one.
    BinaryOutcome deleted = RunBvconfig({"automsg", "delete", "4", "--text", text, "--poster", poster});
    EXPECT_EQ(deleted.Status, 0) << deleted.Err;
    std::string now = ReadFileBytes("BRIVELLE.DAT");
    EXPECT_EQ(now.find("P5~"), std::string::npos) << now;
    EXPECT_NE(now.find("P6~"), std::string::npos) << now;
    EXPECT_NE(now.find("NODE~"), std::string::npos) << "the node's post is lost";
}

// With -d a message and check name a file as the user gave its directory.
TEST_F(CliFaultsTest, FilesAreNamedByTheDirectoryAsGiven) {
    ASSERT_EQ(mkdir("nodes", 0755), 0);
    ASSERT_EQ(mkdir("nodes/3", 0755), 0);
    ASSERT_EQ(chmod(".", 0755), 0);  // an unprivileged user reaches nodes/3
    if (std::string why = WhyNobodyCannotRun(); !why.empty()) GTEST_SKIP() << why;
    WriteFileBytes("nodes/3/BRIVELLE.CFG", "MS:900\r\nXX:junk\r\n");
    // Root is not held back by a read-only mode, so the write below fails as intended only when
    // the child runs as an unprivileged user.
    ASSERT_EQ(chmod("nodes/3/BRIVELLE.CFG", 0444), 0);

    BinaryOutcome set = RunBinary({{"-d", "nodes/3", "config", "set", "MS", "600"}, Output::Captured, false, true});
    EXPECT_EQ(set.Status, 74);
    EXPECT_EQ(set.Err, "bvconfig: nodes/3/BRIVELLE.CFG: cannot write: Permission denied\n");
    EXPECT_EQ(ReadFileBytes("nodes/3/BRIVELLE.CFG"), "MS:900\r\nXX:junk\r\n");

    // The trailing slash must not be doubled in the reported name, and the option is taken after
    // the command as well as before it.
    BinaryOutcome check = RunBvconfig({"check", "-d", "nodes/3/"});
    EXPECT_EQ(check.Status, 1);
    EXPECT_EQ(check.Out, "nodes/3/BRIVELLE.CFG:2: ignored: unknown key \"XX:\"\n");
    BinaryOutcome json = RunBvconfig({"--dir=nodes/3", "check", "--json"});
    EXPECT_EQ(nlohmann::json::parse(json.Out)[0]["file"], "nodes/3/BRIVELLE.CFG");

    // A directory under the data file's name in lower case: the message must show the name as it
    // stands on disk.
    ASSERT_EQ(mkdir("nodes/3/brivelle.dat", 0755), 0);
    BinaryOutcome list = RunBvconfig({"-d", "nodes/3", "automsg", "list"});
    EXPECT_EQ(list.Status, 74);
    EXPECT_EQ(list.Err, "bvconfig: nodes/3/brivelle.dat: cannot open: Is a directory\n");

    BinaryOutcome missing = RunBvconfig({"-d", "nodes/9", "config", "list"});
    EXPECT_EQ(missing.Status, 74);
    EXPECT_EQ(missing.Err, "bvconfig: nodes/9: cannot open the door directory: No such file or directory\n");
}

// get gives the value in use as a shell compares it: plain digits, or the
// shortest decimal that is the same float; never an exponent.
TEST_F(CliFaultsTest, NumbersOfEverySettingAtTheirEdgesAreWhatAShellCompares) {
    // Line is the whole file, and an empty one tests the default. MS is held to its bounds, 119
    // becoming 120 and 60001 becoming 60000, and 600.7 loses its fraction. Colours are not moved
    // to the nearest bound: C6:16 gives 11, not 15, while 14.5 is kept.
    struct Case {
        std::string Line, Key, Got;
    } const cases[] = {
        {"AC:2000000000", "AC", "2000000000"}, {"AC:2E+09", "AC", "2000000000"},     {"AC:0", "AC", "0"},
        {"AC:-.5", "AC", "-0.5"},              {"AC:16.66667", "AC", "16.66667"},    {"AC:1.23456E-5", "AC", "0.0000123456"},
        {"AC:1E30", "AC", "1000000000000000000000000000000"}, {"AC:-0", "AC", "0"},  {"AC:10000001", "AC", "10000001"},
        {"MS:120", "MS", "120"},               {"MS:60000", "MS", "60000"},          {"MS:119", "MS", "120"},
        {"MS:60001", "MS", "60000"},           {"MS:600.7", "MS", "600"},            {"", "MS", "300"},
        {"DE:3", "DE", "3"},                   {"DE:10", "DE", "10"},                {"DE:2", "DE", "3"},
        {"", "DE", "3"},                       {"C1:1", "C1", "1"},                  {"C1:15", "C1", "15"},
        {"C1:0", "C1", "15"},                  {"C6:16", "C6", "11"},                {"C3:14.5", "C3", "14.5"},
        {"TT:0", "TT", "0"},                   {"TT:2", "TT", "2"},                  {"TT:1.5", "TT", "1.5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Line);
        WriteFileBytes("BRIVELLE.CFG", c.Line.empty() ? "" : c.Line + "\r\n");
        BinaryOutcome get = RunBvconfig({"config", "get", c.Key});
        EXPECT_EQ(get.Status, 0) << get.Err;
        EXPECT_EQ(get.Out, c.Got + "\n");
        // The JSON of list is the same number.
        for (const auto& entry : nlohmann::json::parse(RunBvconfig({"config", "list", "--json"}).Out))
            if (entry["key"] == c.Key) {
                // Both sides are narrowed to float before comparing, since a decimal such as
                // 16.66667 can differ as a double from the float in use.
                const double listed = entry["value"].get<double>();
                EXPECT_EQ(static_cast<float>(listed), std::stof(c.Got));
            }
    }
}

}  // namespace
