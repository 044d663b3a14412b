/*
 * Drives bvconfig's command line through RunCli and checks where an argument list leads: to the
 * console, a command's output, a help text, a usage error with status 2 or a file error with 74.
 * Another group runs the completion script in a real bash and holds its offers against
 * CommandTable() and SettingsTable(). The script is written by hand, so a command, option or
 * setting that is added to a table alone makes one of these tests fail.
 */
#include <sys/stat.h>

#include <cstdio>

#include <iterator>
#include <set>
#include <sstream>

#include "cli/cli_fixture.h"
#include "cli/cli_table.h"
#include "door/settings_table.h"

namespace {

// Options alone, as -d or --dir=, are no command: the outcome asks for the console, and nothing is
// written on either stream.
TEST_F(CliTest, WithoutACommandTheConsoleOpensAndNothingIsPrinted) {
    for (const std::vector<std::string>& arguments : std::vector<std::vector<std::string>>{{}, {"-d", "."}, {"--dir=."}}) {
        CliOutcome outcome = RunCli(arguments);
        EXPECT_TRUE(outcome.Console);
        EXPECT_EQ(outcome.Status, 0);
        EXPECT_EQ(outcome.Out + outcome.Err, "");
    }
}

// Names is a piece of text the help must contain. The case with -d /nowhere shows that help is
// answered before the directory is opened, since a missing directory otherwise gives status 74.
TEST_F(CliTest, HelpAtEveryLevelGoesToStandardOutput) {
    struct Case {
        std::vector<std::string> Arguments;
        std::string Names;
    } const cases[] = {
        {{"--help"}, "BRIVELLE.CFG"},
        {{"-h"}, "Q, Esc  quit"},
        {{"--help"}, "With NO_COLOR set (not empty) it draws without colours"},
        {{"--help"}, "The console ends by itself after 120 seconds without a key on a menu."},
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
        // At most 79 characters, so that no line wraps on a terminal 80 columns wide.
        for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 79u) << line;
    }
}

TEST_F(CliTest, VersionEndsInTheLetterO) {
    CliOutcome outcome = RunCli({"--version"});
    EXPECT_EQ(outcome.Status, 0);
    EXPECT_EQ(outcome.Out, "bvconfig 1.O\n");
}

// Covers the kinds of misuse broadly: unknown words and options, missing actions or values, an
// argument too many. Just the start of the message is compared here; UsageErrorsNameWhatIsWrong
// holds the full wording.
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

// The arguments are well formed, so the status is 74 for a file and not 2 for usage. Even without
// a command the directory is tried before the console would open.
TEST_F(CliTest, AMissingDoorDirectoryIsAFileErrorNamingIt) {
    for (const std::vector<std::string>& arguments :
         std::vector<std::vector<std::string>>{{"-d", "/nowhere/at/all"}, {"-d", "/nowhere/at/all", "config", "list"}}) {
        CliOutcome outcome = RunCli(arguments);
        EXPECT_EQ(outcome.Status, 74);
        EXPECT_FALSE(outcome.Console);
        EXPECT_EQ(outcome.Err, "bvconfig: /nowhere/at/all: cannot open the door directory: No such file or directory\n");
    }
}

}  // namespace

namespace {

// What bash offers for `bvconfig WORDS` (a last word "" when WORDS ends in a blank).
std::string CompletionOffers(const std::string& words) {
    const std::string completion = std::string(BV_TESTS_DIR) + "/../completion/bvconfig.bash";
    // Plays bash's part: sources the script, puts the words into COMP_WORDS after the program
    // name, points COMP_CWORD at the last entry and prints COMPREPLY joined by blanks. For "config
    // get ms" that is four entries and COMP_CWORD 3. The words land unescaped inside a
    // single-quoted script, so they must hold no quotes.
    std::string command = "bash -c '. \"" + completion + "\"; COMP_WORDS=(bvconfig " + words + "); [[ \"" + words +
                          "\" == *\" \" || -z \"" + words + "\" ]] && COMP_WORDS+=(\"\"); "
                          "COMP_CWORD=$((${#COMP_WORDS[@]} - 1)); _bvconfig; echo \"${COMPREPLY[*]}\"'";
    FILE* shell = popen(command.c_str(), "r");
    // A text that no case expects, so a shell that cannot start fails the comparison instead of
    // passing for an empty offer.
    if (!shell) return "(no shell)";
    char line[1024] = {};
    // One line is enough, since echo prints the offers on one. Without offers it prints a bare
    // newline, which is cut off below and leaves an empty string.
    std::string offered = fgets(line, sizeof line, shell) ? line : "";
    pclose(shell);
    if (!offered.empty() && offered.back() == '\n') offered.pop_back();
    return offered;
}

// The completion lists the keys and names by hand; it must name the table's, no more.
// The commands run without the parser: the look at the arguments fills their
// input, and it checks that a required value is there only for the positionals.
TEST(CommandTableTest, OnlyPositionalsAreRequired) {
    for (const CliCommand& command : CommandTable()) {
        for (const CliArgument& argument : command.Arguments) {
            if (argument.Presence == CliPresence::Required) {
                EXPECT_TRUE(IsPositional(argument)) << command.Path << " " << argument.Names;
            }
        }
    }
}

TEST(CompletionTest, CompletesExactlyTheSettingKeysAndNames) {
    std::string script = ReadFileBytes(std::string(BV_TESTS_DIR) + "/../completion/bvconfig.bash");
    // Collects the words between the quotes of local keys="..." in the script, as a set, so their
    // order is free. The 8 covers "local " with 6 characters and =" with 2: for keys the words
    // begin 4 + 8 = 12 characters on.
    auto listed = [&](const std::string& variable) {
        size_t start = script.find("local " + variable + "=\"");
        EXPECT_NE(start, std::string::npos) << variable;
        // EXPECT does not leave the lambda and ASSERT cannot stand in a function that returns a
        // value, so a missing variable is caught here before npos is used as a position.
        if (start == std::string::npos) return std::set<std::string>{};
        start += variable.size() + 8;
        std::istringstream words(script.substr(start, script.find('"', start) - start));
        return std::set<std::string>(std::istream_iterator<std::string>(words), {});
    };
    std::set<std::string> keys, names;
    for (const SettingRule& rule : SettingsTable()) {
        keys.insert(std::string(rule.Key).substr(0, 2));
        names.insert(rule.Name);
    }
    EXPECT_EQ(listed("keys"), keys);
    EXPECT_EQ(listed("names"), names);
}

// What bash offers for a word, as config takes keys: in either case and by name.
TEST(CompletionTest, KeysCompleteInEitherCaseAndByName) {
    // Offered is the complete answer, in order. The typed letters decide the case of the keys: ms
    // stays ms, Ms gives MS, and a lone t brings ts and tt before the two names. Options and their
    // values are skipped, so in "config get --force-local-locks -d /bbs Ms" the last word is still
    // the key. After "config set MS " a value is due, and nothing is offered.
    struct Case {
        std::string Words, Offered;
    } const cases[] = {
        {"config get ms", "ms"},
        {"config get Ms", "MS"},
        {"-d /bbs config set maxi", "MaximumTimeLimit"},
        {"config unset colours", "Colours1 Colours2 Colours3 Colours4 Colours5 Colours6"},
        {"config set t", "ts tt TopicSentence TitleFont"},
        {"config set MS ", ""},
        {"help config s", "set"},
        {"automsg delete 3 --", "--text --poster --help --dir --only-this-machine --force-local-locks"},
        {"automsg w", "watch"},
        {"automsg watch --interval 2 --", "--json --once --interval --help --dir --only-this-machine --force-local-locks"},
        {"config set --", "--create --help --dir --only-this-machine --force-local-locks"},
        {"config get --force-local-locks -d /bbs Ms", "MS"},
        {"config set MS -d /bbs ", ""},
        // --dir=DIR, as one word or as bash splits it at the "=".
        {"--dir=/bbs config g", "get"},
        {"--dir = /bbs config g", "get"},
        {"config get --dir = /bbs Ms", "MS"},
        {"-", "-d --dir --only-this-machine --force-local-locks --help -V --version"},
    };
    for (const Case& c : cases) EXPECT_EQ(CompletionOffers(c.Words), c.Offered) << c.Words;
}

// The completion writes the commands, actions and options out by hand; it must
// offer the command table's, and skip the value of every option that takes one.
TEST(CompletionTest, OffersTheCommandTablesCommandsAndOptions) {
    auto joined = [](const std::vector<std::string>& words) {
        std::string text;
        for (const std::string& word : words) text += (text.empty() ? "" : " ") + word;
        return text;
    };
    for (const CliCommand& command : CommandTable()) {
        SCOPED_TRACE(CommandPathName(command));
        // The trailing blank makes completion start on a new word; for the entry with an empty
        // path nothing is typed.
        std::string typed = command.Path.empty() ? "" : command.Path + " ";
        std::vector<std::string> below, options;
        for (const CliCommand* action : CommandsBelow(command)) below.push_back(CommandName(*action));
        for (const CliArgument& argument : command.Arguments)
            if (!IsPositional(argument) && !IsParsersOwn(argument)) options.push_back(argument.Names);
        // A command with actions offers them and --help, which is taken out again because after
        // help the actions stand alone. The top level offers more than this and is checked after
        // the loop.
        if (!command.Path.empty() && !below.empty()) {
            below.push_back("--help");
            EXPECT_EQ(CompletionOffers(typed), joined(below));
            below.pop_back();
        }
        if (!below.empty()) {
            EXPECT_EQ(CompletionOffers("help " + typed), joined(below));
        }
        if (!command.Path.empty()) {
            options.push_back("--help");
            for (const CliArgument& common : CommonArguments()) {
                std::string names = common.Names;
                // With -- typed just the long name can match, so -d,--dir counts as --dir. A
                // common argument without a long name would make substr throw.
                options.push_back(names.substr(names.find("--")));
            }
            EXPECT_EQ(CompletionOffers(typed + "--"), joined(options));
        }
        for (const CliArgument& argument : command.Arguments) {
            if (!TakesValue(argument) || IsPositional(argument)) continue;
            // Nothing is offered for an option's value, and once a value is there the offers are
            // the same as if the option had not been typed.
            EXPECT_EQ(CompletionOffers(typed + argument.Names + " "), "") << argument.Names;
            EXPECT_EQ(CompletionOffers(typed + argument.Names + " x "), CompletionOffers(typed)) << argument.Names;
        }
    }
    std::string commands;
    // Relies on the table's first entry being the top level. Just the beginning is compared, so
    // what comes after help is left open.
    for (const CliCommand* command : CommandsBelow(CommandTable().front())) commands += CommandName(*command) + " ";
    EXPECT_EQ(CompletionOffers("").rfind(commands + "help ", 0), 0u) << CompletionOffers("");
    EXPECT_EQ(CompletionOffers("--"), "--dir --only-this-machine --force-local-locks --help --version");
    EXPECT_EQ(CompletionOffers("-d x "), CompletionOffers(""));
    EXPECT_EQ(CompletionOffers("--dir x config "), CompletionOffers("config "));
}

}  // namespace

namespace {

TEST_F(CliTest, UsageErrorsNameWhatIsWrong) {
    // Message leaves out the leading "bvconfig: " and the closing usage hint, which the loop adds.
    // Help names as much of the command as had been recognised: a second -d before config list
    // points to bvconfig, one after it to bvconfig config list. In that last case -db is read as
    // -d with the value b.
    struct Case {
        std::vector<std::string> Arguments;
        std::string Message;
        std::string Help;  // the command whose help is offered
    } const cases[] = {
        {{"bogus"}, "unknown command 'bogus' (config, automsg or check)", "bvconfig"},
        {{"config", "frobnicate"}, "unknown action 'frobnicate' of config (list, get, set or unset)", "bvconfig config"},
        {{"automsg", "show"}, "unknown action 'show' of automsg (list, post, delete, kill or watch)", "bvconfig automsg"},
        {{"config", "list", "--jsn"}, "unknown option '--jsn' (a value that begins with '-' goes after '--')",
         "bvconfig config list"},
        {{"--json", "config", "list"}, "'--json' is no option of 'bvconfig'; it follows config list, automsg list, automsg watch or check",
         "bvconfig"},
        {{"-d", "", "config", "list"}, "--dir: the door directory is empty", "bvconfig"},
        {{"--dir=", "check"}, "--dir: the door directory is empty", "bvconfig"},
        {{"config"}, "config needs an action: list, get, set or unset", "bvconfig config"},
        {{"-d", ".", "automsg"}, "automsg needs an action: list, post, delete, kill or watch", "bvconfig automsg"},
        {{"-d", "a", "-d", "b", "config", "list"}, "--dir is given twice; give it once", "bvconfig"},
        {{"config", "list", "--dir", "a", "-db"}, "--dir is given twice; give it once", "bvconfig config list"},
        {{"check", "extra"}, "'check' takes no argument; 'extra' is one too many (a text with blanks goes in quotes)",
         "bvconfig check"},
        {{"config", "set", "TS", "two", "words"},
         "'config set' takes 2 arguments; 'words' is one too many (a text with blanks goes in quotes)", "bvconfig config set"},
        {{"config", "get", "MS", "extra"},
         "'config get' takes 1 argument; 'extra' is one too many (a text with blanks goes in quotes)", "bvconfig config get"},
        // After "--" an option's name is a value like any other.
        {{"config", "get", "MS", "--", "--stored"},
         "'config get' takes 1 argument; '--stored' is one too many (a text with blanks goes in quotes)",
         "bvconfig config get"},
        {{"config", "get"}, "'config get' needs KEY: the file key (MS, ms:, F3) or name (MaximumTimeLimit)",
         "bvconfig config get"},
        {{"config", "set", "MS"}, "'config set' needs VALUE: the new value; an empty one is refused", "bvconfig config set"},
        {{"automsg", "delete"}, "'automsg delete' needs N: the post's number in the listing (1-9)", "bvconfig automsg delete"},
        {{"-d"}, "-d needs its DIR: the door directory (default: the current one)", "bvconfig"},
        {{"automsg", "post", "x", "--name"}, "--name needs its NAME: the poster, at most 40 characters", "bvconfig automsg post"},
        // "-h" as the value of an option asks for no help.
        {{"automsg", "post", "--name", "-h"}, "'automsg post' needs TEXT: the text, at most 76 characters",
         "bvconfig automsg post"},
        {{"-d", ".", "--", "config"}, "'--' goes after the action, before values that begin with '-'", "bvconfig"},
        {{"check", "--max-findings", "ten"}, "--max-findings takes a number of findings, 0 for all, not 'ten'", "bvconfig check"},
        {{"help", "bogus"}, "help of an unknown command 'bogus' (config, automsg or check)", "bvconfig"},
        {{"help", "config", "lst"}, "help of an unknown action 'lst' of config (list, get, set or unset)", "bvconfig config"},
        {{"help", "check", "x"}, "help names a command and its action; 'x' is neither", "bvconfig check"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Message);
        CliOutcome outcome = RunCli(c.Arguments);
        EXPECT_EQ(outcome.Status, 2);
        EXPECT_EQ(outcome.Out, "");
        EXPECT_EQ(outcome.Err, "bvconfig: " + c.Message + "\nRun '" + c.Help + " --help' for usage.\n");
    }
}

// Every command's help shows -d and an example; `bvconfig help X` is `X --help`.
TEST_F(CliTest, HelpTeachesEveryCommand) {
    const std::vector<std::vector<std::string>> commands = {
        {},          {"config"},          {"config", "list"}, {"config", "get"}, {"config", "set"}, {"config", "unset"},
        {"automsg"}, {"automsg", "list"}, {"automsg", "post"}, {"automsg", "delete"}, {"automsg", "kill"}, {"check"},
    };
    for (const auto& command : commands) {
        std::vector<std::string> asked = command, named = command;
        asked.push_back("--help");
        named.insert(named.begin(), "help");
        // Taken from named, whose last word is the command's own; the last word of asked is --help
        // in each round.
        SCOPED_TRACE(named.back());
        CliOutcome help = RunCli(asked);
        EXPECT_EQ(help.Status, 0);
        EXPECT_NE(help.Out.find("  -d,--dir DIR  "), std::string::npos) << help.Out;
        EXPECT_NE(help.Out.find("Example"), std::string::npos) << help.Out;
        EXPECT_NE(help.Out.find("74 a file, the door directory or the output"), std::string::npos) << help.Out;
        CliOutcome by_name = RunCli(named);
        EXPECT_EQ(by_name.Status, 0);
        EXPECT_EQ(by_name.Out, help.Out);
    }
    CliOutcome set = RunCli({"config", "set", "--help"});
    for (const SettingRule& rule : SettingsTable()) {
        // A row as the help prints it: two blanks, the key's first two characters, two blanks, the
        // name. It is built from the table, so a setting added there has to show up in the help.
        std::string row = "  " + std::string(rule.Key).substr(0, 2) + "  " + rule.Name;
        EXPECT_NE(set.Out.find(row), std::string::npos) << row;
    }
    EXPECT_NE(set.Out.find("a number from 120 to 60000"), std::string::npos);
    EXPECT_NE(set.Out.find("a text of at most 127 characters"), std::string::npos);
    EXPECT_EQ(RunCli({"-V"}).Out, "bvconfig 1.O\n");
}

// A value may begin with "-": a negative number, a macro such as "-> hi <-".
TEST_F(CliTest, ValuesThatBeginWithADashAreValues) {
    MakeDoorDirectory();
    // This text and -.5 below pass without "--" although they begin with a dash; --flagged-- and
    // -h look like options and go after it. Reading a text back shows that it was stored as given.
    EXPECT_EQ(RunCli({"config", "set", "F4", "-> eLiTe <-"}).Status, 0);
    EXPECT_EQ(RunCli({"config", "get", "F4"}).Out, "-> eLiTe <-\n");
    EXPECT_EQ(RunCli({"config", "set", "AC", "-.5"}).Status, 0);
    EXPECT_EQ(RunCli({"config", "set", "TS", "--", "--flagged--"}).Status, 0);
    EXPECT_EQ(RunCli({"config", "get", "TS"}).Out, "--flagged--\n");
    EXPECT_EQ(RunCli({"-d", ".", "config", "set", "MS", "600"}).Status, 0);
    EXPECT_EQ(RunCli({"config", "set", "TS", "--", "-h"}).Status, 0) << "-h after -- is a value, not the help";
    EXPECT_EQ(RunCli({"config", "get", "TS"}).Out, "-h\n");
    // The "--" may stand before the key too: both words after it are then plain arguments, so
    // --help becomes the value of TS.
    EXPECT_EQ(RunCli({"config", "set", "--", "TS", "--help"}).Status, 0);
    EXPECT_EQ(RunCli({"config", "get", "TS"}).Out, "--help\n");
}

}  // namespace
