#include "cli/cli_table.h"

#include "cli/cli_help.h"
#include "cli/cli_runs.h"
#include "platform/keyboard.h"

namespace {

const std::string Description =
    "bvconfig is the sysop console of the Brivelle BBS door. Without a command it\n"
    "opens the console on the door files of the door directory (the current\n"
    "directory unless -d names another) in an 80x25 colour text screen:\n"
    "\n"
    "  BRIVELLE.CFG  the door's configuration, edited and saved on request\n"
    "  BRIVELLE.DAT  the automessages, listed, added, edited and deleted\n"
    "  BRIVELLE.LOG  the automessage backlog, viewed\n"
    "  BRIVELLE.MSG  the sysop messages, viewed\n"
    "\n"
    "Keys of the main menu:\n"
    "  A       automessage editor\n"
    "  C       configuration\n"
    "  V       view files\n"
    "  Q, Esc  quit\n"
    "\n"
    "The console ends by itself after " + std::to_string(MenuIdleLimitSeconds) + " seconds without a key on a menu.\n"
    "With NO_COLOR set (not empty) it draws without colours, bright ones in bold.\n"
    "The commands work on the same files for scripts, under the same locks.";

std::string ActionHelpText(const std::string& command) {
    return "Run 'bvconfig help " + command + " ACTION' or 'bvconfig " + command +
           " ACTION --help' for the\nhelp of an action.";
}

std::vector<CliCommand> Rows() {
    return {
        {"", Description,
         {"bvconfig -d /bbs/doors/brivelle              (the console)", "bvconfig -d /bbs/node3 config set MS 1800",
          "bvconfig automsg post --name Sysop \"Down on Sunday\"", "bvconfig check || echo \"the door files need a look\" >&2"},
         "Run 'bvconfig help COMMAND' or 'bvconfig COMMAND --help' for the help of a\ncommand.",
         {{"-V,--version", "", "Show the version and exit", std::monostate{}}}},

        {"config", "Show or change the settings of BRIVELLE.CFG", {"bvconfig -d /bbs/node3 config get MS"},
         ActionHelpText("config"), {}},
        {"config list", "Every setting: key, name, value, default or not",
         {"bvconfig config list --json | jq -r '.[] | select(.default | not) | .key'"},
         "'bvconfig config set --help' shows what each setting takes.",
         {{"--json", "", "As a JSON array of {key, name, value, default}", &CliInput::Json}},
         nullptr, RunConfigList},
        {"config get", "The value of one setting, as the door uses it",
         {"[ \"$(bvconfig -d /bbs/node3 config get AC)\" -ge 10 ]"},
         "A number is printed in plain digits (2000000000) or as the shortest decimal\n"
         "that is the same number (16.66667), never with an exponent.",
         {{"KEY", "", "The file key (MS, ms:, F3) or name (MaximumTimeLimit)", &CliInput::Key, true}},
         nullptr, RunConfigGet},
        {"config set", "Change one setting, as its editor would accept it", {"bvconfig -d /bbs/node3 config set MS 1800"},
         "",
         {{"KEY", "", "The file key or name of the setting", &CliInput::Key, true},
          {"VALUE", "", "The new value; an empty one is refused", &CliInput::Value, true}},
         nullptr, RunConfigSet, SettingKeysHelp},
        {"config unset", "Return one setting to its default", {"bvconfig -d /bbs/node3 config unset TopicSentence"}, "",
         {{"KEY", "", "The file key or name of the setting", &CliInput::Key, true}},
         nullptr, RunConfigUnset},

        {"automsg", "List, post or delete the posts of BRIVELLE.DAT", {"bvconfig -d /bbs/doors/brivelle automsg list"},
         ActionHelpText("automsg"), {}},
        {"automsg list", "The posts as the editor lists them, numbered", {"bvconfig automsg list --json | jq -r '.[].text'"},
         "", {{"--json", "", "As a JSON array of {number, poster, date, text}", &CliInput::Json}},
         nullptr, RunAutomsgList},
        {"automsg post", "Post an automessage, as Add of the editor does",
         {"bvconfig automsg post --name Sysop \"The board is down on Sunday\""},
         "Without --name the poster is UNKNOWN, without --date the date is today's.\n"
         "An empty NAME or date is refused, and so is a name or a text that is too\n"
         "long: nothing is cut.",
         {{"--name", "NAME", "The poster, at most 40 characters", &CliInput::Name},
          {"--date", "MM-DD-YYYY", "The date (default: today)", &CliInput::Date},
          {"TEXT", "", "The text, at most 76 characters", &CliInput::Text, true}},
         nullptr, RunAutomsgPost},
        {"automsg delete", "Delete the post the editor lists as N", {"bvconfig automsg delete 3 --text \"I was here!\""},
         "A post of another node renumbers the list between a script's list and its\n"
         "delete: with --text (and --poster) post N must hold exactly that text (and\n"
         "poster), as 'automsg list' shows it, or nothing is deleted (exit status 1).",
         {{"N", "", "The post's number in the listing (1-9)", &CliInput::Number, true},
          {"--text", "TEXT", "The text post N must hold", &CliInput::MustHold},
          {"--poster", "NAME", "The poster post N must have", &CliInput::MustHavePoster}},
         nullptr, RunAutomsgDelete},
        {"automsg kill", "Delete every post (only with --yes)", {"bvconfig -d /bbs/doors/brivelle automsg kill --yes"}, "",
         {{"--yes", "", "Confirm that every post is to go", &CliInput::Yes}},
         nullptr, RunAutomsgKill},
        {"automsg watch", "The posts listed now, then each new post as it comes",
         {"bvconfig automsg watch | while read -r post; do logger \"$post\"; done"},
         "One line a post, as 'automsg list' prints it; with --json one object a line\n"
         "with \"event\": \"listed\" or \"new\" (\"number\" is null for a post not among\n"
         "the nine). It only reads the file, and runs until SIGINT, SIGTERM or the\n"
         "end of its reader (exit status 0); a door directory that is gone ends it\n"
         "with 74.",
         {{"--json", "", "One JSON object a line: {number, poster, date, text, event}", &CliInput::Json},
          {"--once", "", "Print what 'automsg list' prints and end", &CliInput::Once},
          {"--interval", "SECONDS", "Seconds between two looks at the file (default 1)", &CliInput::IntervalText}},
         ReadWatchInterval, RunAutomsgWatch},

        {"check", "Report what the door would ignore, cut or prune",
         {"bvconfig -d /bbs/node3 check || echo \"node 3 needs a look\" >&2"},
         "Each finding is FILE:LINE: reason; past the most findings of a file, one\n"
         "line counts the rest. With --json a count is {file, line: null, reason, more}.",
         {{"--json", "", "As a JSON array of {file, line, reason}", &CliInput::Json},
          {"--max-findings", "N", "At most N findings a file (default 100; 0: all)", &CliInput::MostFindingsText}},
         ReadMostFindings, RunCheck},
    };
}

}  // namespace

const std::vector<CliCommand>& CommandTable() {
    static const std::vector<CliCommand> table = Rows();
    return table;
}

const std::vector<CliArgument>& CommonArguments() {
    static const std::vector<CliArgument> common = {
        {"-d,--dir", "DIR", "The door directory (default: the current one)", &CliInput::Directory},
        {"--force-local-locks", "", "Change door files where locks reach no other machine\n(sshfs): only this machine writes them",
         &CliInput::LocalLocks},
    };
    return common;
}

const CliArgument& HelpArgument() {
    static const CliArgument help = {"-h,--help", "", "Print this help message and exit", std::monostate{}};
    return help;
}

std::string CommandName(const CliCommand& command) {
    if (command.Path.empty()) return "bvconfig";
    size_t space = command.Path.rfind(' ');
    return space == std::string::npos ? command.Path : command.Path.substr(space + 1);
}

std::string CommandPathName(const CliCommand& command) {
    return command.Path.empty() ? "bvconfig" : "bvconfig " + command.Path;
}

std::vector<const CliCommand*> CommandsBelow(const CliCommand& command) {
    std::vector<const CliCommand*> below;
    for (const CliCommand& row : CommandTable()) {
        if (row.Path.empty()) continue;
        size_t space = row.Path.rfind(' ');
        std::string parent = space == std::string::npos ? "" : row.Path.substr(0, space);
        if (parent == command.Path) below.push_back(&row);
    }
    return below;
}

bool IsPositional(const CliArgument& argument) { return argument.Names[0] != '-'; }

bool TakesValue(const CliArgument& argument) {
    return std::holds_alternative<std::string CliInput::*>(argument.Target) ||
           std::holds_alternative<std::optional<std::string> CliInput::*>(argument.Target);
}

bool IsParsersOwn(const CliArgument& argument) { return std::holds_alternative<std::monostate>(argument.Target); }
