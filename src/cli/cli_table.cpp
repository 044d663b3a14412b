/*
 * Holds the whole command line as data and answers questions about it. Rows builds the table once,
 * CommandTable hands out that one copy, and SetUpParser walks it to make a parser for each row it
 * needs, binding the arguments to fields of one CliInput. ParsedCommand then finds the row again
 * by its position, whose Ready and Run belong to the command. The tree of commands is nowhere
 * stored: CommandName and CommandsBelow read it from the spaces in Path. Row order and spelling of
 * paths therefore matter as much as the texts.
 */
#include "cli/cli_table.h"

#include "cli/cli_help.h"
#include "cli/cli_runs.h"

namespace {

// The summary of the program's row. It is a function because the idle limit comes with CliProgram
// at run time, while the table is built without arguments; SetUpParser calls it through
// MadeSummary, which wins over Summary. With a limit of 600 the line reads "after 600 seconds
// without a key on a menu."
std::string Description(const CliProgram& program) {
    return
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
    "The console ends by itself after " + std::to_string(program.MenuIdleLimitSeconds) + " seconds without a key on a menu.\n"
    "With NO_COLOR set (not empty) it draws without colours, bright ones in bold.\n"
    "The commands work on the same files for scripts, under the same locks.";
}

// The notes of a command that has actions; `command` must be its Path, as it is printed inside
// commands to type. The line break is fixed and the name stands twice in the first line, so that
// line has 76 characters for "config" and 78 for "automsg"; a name of eight letters would make it
// 80, past the 79 that the setting list keeps to.
std::string ActionHelpText(const std::string& command) {
    return "Run 'bvconfig help " + command + " ACTION' or 'bvconfig " + command +
           " ACTION --help' for the\nhelp of an action.";
}

// The changes that may make a door file take it: a new door directory is made on purpose.
const CliArgument CreateArgument = {
    .Names = "--create",
    .Description = "Make the door file even where the directory holds\nnone of the door's files yet (a new door directory)",
    .Target = &CliInput::Create};

// The order of the rows is a rule. The program comes first, as ParsedCommand falls back to row 0,
// and a command comes before its actions, as SetUpParser looks up the parent's parser with at(),
// which throws when it is not there yet. ParsedCommand also takes the last parsed row, so "config
// set" wins over "config". Positionals fill in the order listed: "config set MS 1800" gives Key MS
// and Value 1800. An argument left without a Target becomes the version flag, so every other one
// must name its field.
std::vector<CliCommand> Rows() {
    return {
        {.Path = "",
         .MadeSummary = Description,
         .Examples = {"bvconfig -d /bbs/doors/brivelle              (the console)",
                      "bvconfig -d /bbs/node3 config set MS 1800",
                      "bvconfig automsg post --name Sysop \"Down on Sunday\"",
                      "bvconfig check || echo \"the door files need a look\" >&2"},
         .Notes = "Run 'bvconfig help COMMAND' or 'bvconfig COMMAND --help' for the help of a\ncommand.",
         .Arguments = {{.Names = "-V,--version", .Description = "Show the version and exit"}}},

        {.Path = "config",
         .Summary = "Show or change the settings of BRIVELLE.CFG",
         .Examples = {"bvconfig -d /bbs/node3 config get MS"},
         .Notes = ActionHelpText("config")},
        {.Path = "config list",
         .Summary = "Every setting: key, name, value, default or not",
         .Examples = {"bvconfig config list --json | jq -r '.[] | select(.default | not) | .key'"},
         .Notes = "'bvconfig config set --help' shows what each setting takes.",
         .Arguments = {{.Names = "--json", .Description = "As a JSON array of {key, name, value, default}",
                        .Target = &CliInput::Json}},
         .Run = RunConfigList},
        {.Path = "config get",
         .Summary = "The value of one setting, as the door uses it",
         .Examples = {"[ \"$(bvconfig -d /bbs/node3 config get AC)\" -ge 10 ]"},
         .Notes = "A number is printed in plain digits (2000000000) or as the shortest decimal\n"
                  "that is the same number (16.66667), never with an exponent. An empty SY\n"
                  "gives the door's own message, \"SysOp Breaking in for Chat...\".",
         .Arguments = {{.Names = "KEY", .Description = "The file key (MS, ms:, F3) or name (MaximumTimeLimit)",
                        .Target = &CliInput::Key, .Presence = CliPresence::Required},
                       {.Names = "--stored", .Description = "The text as the file holds it (an empty SY: empty)",
                        .Target = &CliInput::Stored}},
         .Run = RunConfigGet},
        {.Path = "config set",
         .Summary = "Change one setting, as its editor would accept it",
         .Examples = {"bvconfig -d /bbs/node3 config set MS 1800"},
         .Arguments = {{.Names = "KEY", .Description = "The file key or name of the setting",
                        .Target = &CliInput::Key, .Presence = CliPresence::Required},
                       {.Names = "VALUE", .Description = "The new value; an empty one is refused",
                        .Target = &CliInput::Value, .Presence = CliPresence::Required},
                       CreateArgument},
         .Run = RunConfigSet,
         .MadeNotes = SettingKeysHelp},
        {.Path = "config unset",
         .Summary = "Return one setting to its default",
         .Examples = {"bvconfig -d /bbs/node3 config unset TopicSentence"},
         .Arguments = {{.Names = "KEY", .Description = "The file key or name of the setting",
                        .Target = &CliInput::Key, .Presence = CliPresence::Required},
                       CreateArgument},
         .Run = RunConfigUnset},

        {.Path = "automsg",
         .Summary = "List, post or delete the posts of BRIVELLE.DAT",
         .Examples = {"bvconfig -d /bbs/doors/brivelle automsg list"},
         .Notes = ActionHelpText("automsg")},
        {.Path = "automsg list",
         .Summary = "The posts as the editor lists them, numbered",
         .Examples = {"bvconfig automsg list --json | jq -r '.[].text'"},
         .Arguments = {{.Names = "--json", .Description = "As a JSON array of {number, poster, date, text}",
                        .Target = &CliInput::Json}},
         .Run = RunAutomsgList},
        {.Path = "automsg post",
         .Summary = "Post an automessage, as Add of the editor does",
         .Examples = {"bvconfig automsg post --name Sysop \"The board is down on Sunday\""},
         .Notes = "Without --name the poster is UNKNOWN, without --date the date is today's.\n"
                  "An empty NAME or date is refused, and so is a name or a text that is too\n"
                  "long: nothing is cut.",
         .Arguments = {{.Names = "--name", .TypeName = "NAME", .Description = "The poster, at most 40 characters",
                        .Target = &CliInput::Name},
                       {.Names = "--date", .TypeName = "MM-DD-YYYY", .Description = "The date (default: today)",
                        .Target = &CliInput::Date},
                       {.Names = "TEXT", .Description = "The text, at most 76 characters", .Target = &CliInput::Text,
                        .Presence = CliPresence::Required},
                       CreateArgument},
         .Run = RunAutomsgPost},
        {.Path = "automsg delete",
         .Summary = "Delete the post the editor lists as N",
         .Examples = {"bvconfig automsg delete 3 --text \"I was here!\""},
         .Notes = "A post of another node renumbers the list between a script's list and its\n"
                  "delete: with --text (and --poster) post N must hold exactly that text (and\n"
                  "poster), as 'automsg list' shows it, or nothing is deleted (exit status 1).",
         .Arguments = {{.Names = "N", .Description = "The post's number in the listing (1-9)",
                        .Target = &CliInput::Number, .Presence = CliPresence::Required},
                       {.Names = "--text", .TypeName = "TEXT", .Description = "The text post N must hold",
                        .Target = &CliInput::MustHold},
                       {.Names = "--poster", .TypeName = "NAME", .Description = "The poster post N must have",
                        .Target = &CliInput::MustHavePoster}},
         .Ready = ReadPostNumber,
         .Run = RunAutomsgDelete},
        {.Path = "automsg kill",
         .Summary = "Delete every post (only with --yes)",
         .Examples = {"bvconfig -d /bbs/doors/brivelle automsg kill --yes"},
         .Arguments = {{.Names = "--yes", .Description = "Confirm that every post is to go", .Target = &CliInput::Yes}},
         .Run = RunAutomsgKill},
        {.Path = "automsg watch",
         .Summary = "The posts listed now, then each new post as it comes",
         .Examples = {"bvconfig automsg watch | while read -r post; do logger \"$post\"; done"},
         .Notes = "One line a post, as 'automsg list' prints it; with --json one object a line\n"
                  "with \"event\": \"listed\" or \"new\" (\"number\" is null for a post not among\n"
                  "the nine). It only reads the file, and runs until SIGINT, SIGTERM or the\n"
                  "end of its reader (exit status 0); a door directory that is gone ends it\n"
                  "with 74.",
         .Arguments = {{.Names = "--json", .Description = "One JSON object a line: {number, poster, date, text, event}",
                        .Target = &CliInput::Json},
                       {.Names = "--once", .Description = "Print the posts listed now and end",
                        .Target = &CliInput::Once},
                       {.Names = "--interval", .TypeName = "SECONDS",
                        .Description = "Seconds between two looks at the file (default 1)",
                        .Target = &CliInput::IntervalText}},
         .Ready = ReadWatchInterval,
         .Run = RunAutomsgWatch},

        {.Path = "check",
         .Summary = "Report what the door would ignore, cut or prune",
         .Examples = {"bvconfig -d /bbs/node3 check || echo \"node 3 needs a look\" >&2"},
         .Notes = "Each finding is FILE:LINE: reason; past the most findings of a file, one\n"
                  "line counts the rest. With --json a count is {file, line: null, reason, more}.\n"
                  "Past 100000 lines of BRIVELLE.DAT a line says where the check stopped, after\n"
                  "the findings whatever --max-findings leaves out ({..., stopped_after}).\n"
                  "A directory without any door file is a finding: DIR: no door files in DIR.",
         .Arguments = {{.Names = "--json", .Description = "As a JSON array of {file, line, reason}",
                        .Target = &CliInput::Json},
                       {.Names = "--max-findings", .TypeName = "N",
                        .Description = "At most N findings a file (default 100; 0: all)",
                        .Target = &CliInput::MostFindingsText}},
         .Ready = ReadMostFindings,
         .Run = RunCheck},
    };
}

}  // namespace

// Built on the first call and kept until the program ends. Others hold on to its rows:
// CommandsBelow returns pointers into it, the help footers keep a reference to their row, and
// NeedsParser compares rows by address. A copy of the table, or a change to it later, would break
// all three.
const std::vector<CliCommand>& CommandTable() {
    static const std::vector<CliCommand> table = Rows();
    return table;
}

// SetUpParser adds these to each parser it makes, before the row's own arguments, so no row may
// use one of these names again: CLI11 throws on a name added twice. All the parsers fill the same
// CliInput, so -d ends up in Directory whether it stands before or after the command. Both lock
// options set the same flag, and either is enough.
const std::vector<CliArgument>& CommonArguments() {
    static const std::vector<CliArgument> common = {
        {.Names = "-d,--dir", .TypeName = "DIR", .Description = "The door directory (default: the current one)",
         .Target = &CliInput::Directory},
        {.Names = "--only-this-machine",
         .Description = "Change door files where other machines' changes\ncould be lost (sshfs, GlusterFS caching): only\nthis machine writes them",
         .Target = &CliInput::OnlyThisMachine},
        {.Names = "--force-local-locks", .Description = "The older name of --only-this-machine",
         .Target = &CliInput::OnlyThisMachine},
    };
    return common;
}

// Has no Target, so IsParsersOwn is true for it. SetUpParser hands it to set_help_flag; put among
// the common arguments it would have no effect, as AddArgument skips an argument without a target.
const CliArgument& HelpArgument() {
    static const CliArgument help = {.Names = "-h,--help", .Description = "Print this help message and exit"};
    return help;
}

// The last word of the path, which is the name the parser knows the command by under its parent.
// Words are parted by a single space: "config set" gives "set", and "check", without a space, is
// returned whole.
std::string CommandName(const CliCommand& command) {
    if (command.Path.empty()) return "bvconfig";
    size_t space = command.Path.rfind(' ');
    return space == std::string::npos ? command.Path : command.Path.substr(space + 1);
}

// Spells the command in full, as a user types it, where CommandName gives its last word.
std::string CommandPathName(const CliCommand& command) {
    return command.Path.empty() ? "bvconfig" : "bvconfig " + command.Path;
}

// Compares each row's path without its last word to the path of `command`, so just one level is
// found: the program gets config, automsg and check, but not "config set". The result is empty for
// a command without actions, and SetUpParser then demands no subcommand.
std::vector<const CliCommand*> CommandsBelow(const CliCommand& command) {
    std::vector<const CliCommand*> below;
    for (const CliCommand& row : CommandTable()) {
        // The program's path has no space either, so its parent would come out as "" and it would
        // be listed below itself.
        if (row.Path.empty()) continue;
        size_t space = row.Path.rfind(' ');
        // "automsg post" gives "automsg"; a path of one word gives "", the program's path.
        std::string parent = space == std::string::npos ? "" : row.Path.substr(0, space);
        if (parent == command.Path) below.push_back(&row);
    }
    return below;
}

// Names must not be null. The first name decides: "-d,--dir" is an option, "KEY" a positional.
bool IsPositional(const CliArgument& argument) { return argument.Names[0] != '-'; }

// True for options and positionals, false for flags and for the parser's own. AddArgument makes an
// option of whatever target is neither a bool nor empty, so a new kind of value in CliTarget must
// be named here too, or the two would disagree.
bool TakesValue(const CliArgument& argument) {
    return std::holds_alternative<std::string CliInput::*>(argument.Target) ||
           std::holds_alternative<std::optional<std::string> CliInput::*>(argument.Target);
}

// SetUpParser passes a row's argument of this kind to set_version_flag, whatever its name, so in
// the table it can only stand for the version.
bool IsParsersOwn(const CliArgument& argument) { return std::holds_alternative<std::monostate>(argument.Target); }
