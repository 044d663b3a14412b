#include <sys/stat.h>

#include <iterator>
#include <set>
#include <sstream>

#include "cli/cli_fixture.h"
#include "door/settings_table.h"

namespace {

TEST_F(CliTest, WithoutACommandTheConsoleOpensAndNothingIsPrinted) {
    for (const std::vector<std::string>& arguments : std::vector<std::vector<std::string>>{{}, {"-d", "."}, {"--dir=."}}) {
        CliOutcome outcome = RunCli(arguments);
        EXPECT_TRUE(outcome.Console);
        EXPECT_EQ(outcome.Status, 0);
        EXPECT_EQ(outcome.Out + outcome.Err, "");
    }
}

TEST_F(CliTest, HelpAtEveryLevelGoesToStandardOutput) {
    struct Case {
        std::vector<std::string> Arguments;
        std::string Names;
    } const cases[] = {
        {{"--help"}, "BRIVELLE.CFG"},
        {{"-h"}, "Q, Esc  quit"},
        {{"--help"}, "With NO_COLOR set (not empty) it draws without colours"},
        {{"config", "--help"}, "unset"},
        {{"config", "set", "--help"}, "KEY"},
        {{"automsg", "--help"}, "kill"},
        {{"automsg", "post", "--help"}, "--date"},
        {{"check", "--help"}, "--json"},
        {{"-d", "/nowhere", "--help"}, "--dir"},
    };
    for (const Case& c : cases) {
        CliOutcome outcome = RunCli(c.Arguments);
        EXPECT_EQ(outcome.Status, 0) << c.Names;
        EXPECT_FALSE(outcome.Console);
        EXPECT_EQ(outcome.Err, "");
        EXPECT_NE(outcome.Out.find(c.Names), std::string::npos) << outcome.Out;
        std::istringstream lines(outcome.Out);
        for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 79u) << line;
    }
}

TEST_F(CliTest, VersionEndsInTheLetterO) {
    CliOutcome outcome = RunCli({"--version"});
    EXPECT_EQ(outcome.Status, 0);
    EXPECT_EQ(outcome.Out, "bvconfig 1.O\n");
}

TEST_F(CliTest, UsageErrorsExitTwoWithOneMessageOnStandardError) {
    const std::vector<std::vector<std::string>> cases = {
        {"bogus"},          {"--bogus"},           {"config"},          {"config", "frobnicate"},
        {"config", "get"},  {"config", "set", "MS"}, {"automsg", "post"}, {"automsg", "delete"},
        {"check", "extra"}, {"-d"},                {"config", "list", "--jsn"},
    };
    for (const auto& arguments : cases) {
        CliOutcome outcome = RunCli(arguments);
        EXPECT_EQ(outcome.Status, 2) << arguments[0];
        EXPECT_FALSE(outcome.Console);
        EXPECT_EQ(outcome.Out, "");
        EXPECT_EQ(outcome.Err.rfind("bvconfig: ", 0), 0u) << outcome.Err;
    }
}

TEST_F(CliTest, AMissingDoorDirectoryIsAFileErrorNamingIt) {
    for (const std::vector<std::string>& arguments :
         std::vector<std::vector<std::string>>{{"-d", "/nowhere/at/all"}, {"-d", "/nowhere/at/all", "config", "list"}}) {
        CliOutcome outcome = RunCli(arguments);
        EXPECT_EQ(outcome.Status, 1);
        EXPECT_FALSE(outcome.Console);
        EXPECT_EQ(outcome.Err, "bvconfig: /nowhere/at/all: No such file or directory\n");
    }
}

}  // namespace

namespace {

// The completion lists the keys by hand; it must name the table's, no more.
TEST(CompletionTest, CompletesExactlyTheSettingKeys) {
    std::string script = ReadFileBytes(std::string(BV_TESTS_DIR) + "/../completion/bvconfig.bash");
    size_t start = script.find("local keys=\"");
    ASSERT_NE(start, std::string::npos);
    start += 12;
    std::istringstream words(script.substr(start, script.find('"', start) - start));
    std::set<std::string> completed(std::istream_iterator<std::string>(words), {});
    std::set<std::string> table;
    for (const SettingRule& rule : SettingsTable()) table.insert(std::string(rule.Key).substr(0, 2));
    EXPECT_EQ(completed, table);
}

}  // namespace

namespace {

TEST_F(CliTest, UsageErrorsNameWhatIsWrong) {
    struct Case {
        std::vector<std::string> Arguments;
        std::string Message;
    } const cases[] = {
        {{"bogus"}, "bvconfig: unknown command 'bogus' (config, automsg or check)\n"},
        {{"config", "frobnicate"}, "bvconfig: unknown action 'frobnicate' of config (list, get, set, unset)\n"},
        {{"automsg", "show"}, "bvconfig: unknown action 'show' of automsg (list, post, delete, kill)\n"},
        {{"config", "list", "--jsn"}, "bvconfig: unknown option '--jsn' (a value that begins with '-' goes after '--')\n"},
        {{"-d", "", "config", "list"}, "bvconfig: --dir: the door directory is empty\n"},
        {{"--dir=", "check"}, "bvconfig: --dir: the door directory is empty\n"},
    };
    for (const Case& c : cases) {
        CliOutcome outcome = RunCli(c.Arguments);
        EXPECT_EQ(outcome.Status, 2);
        EXPECT_EQ(outcome.Err.substr(0, outcome.Err.find('\n') + 1), c.Message);
    }
}

// A value may begin with "-": a negative number, a macro such as "-> hi <-".
TEST_F(CliTest, ValuesThatBeginWithADashAreValues) {
    EXPECT_EQ(RunCli({"config", "set", "F4", "-> eLiTe <-"}).Status, 0);
    EXPECT_EQ(RunCli({"config", "get", "F4"}).Out, "-> eLiTe <-\n");
    EXPECT_EQ(RunCli({"config", "set", "AC", "-.5"}).Status, 0);
    EXPECT_EQ(RunCli({"config", "set", "TS", "--", "--flagged--"}).Status, 0);
    EXPECT_EQ(RunCli({"config", "get", "TS"}).Out, "--flagged--\n");
    EXPECT_EQ(RunCli({"-d", ".", "config", "set", "MS", "600"}).Status, 0);
}

}  // namespace
