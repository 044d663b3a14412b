// The command line as a table: each command and action once, with its help,
// its arguments bound to the input they fill, and what runs it. The parser is
// set up from it (cli_setup), the arguments are checked against it before the
// parser (cli_arguments), and the completion is tested against it.
#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "cli/cli_status.h"

// What main tells the command line of the program, each fact stated where it
// belongs: the text --version prints (the build's), and the menu idle limit the
// help tells of (the console's menu wait's).
struct CliProgram {
    std::string Version;
    int MenuIdleLimitSeconds = 0;
    DoorRun Door;  // the door core's settings before the options (tests shorten the lock wait)
};

// Where an argument's value goes; std::monostate for the parser's own flags:
// the help flag of every level, the version flag of the program's row.
using CliTarget = std::variant<std::monostate, bool CliInput::*, std::string CliInput::*,
                               std::optional<std::string> CliInput::*>;

// Whether an argument must be given.
enum class CliPresence { Optional, Required };

// A flag (bool target), an option with a value, or a positional (a name
// without '-'). Rows are written with designated initialisers; a field a row
// leaves out takes the value given here.
struct CliArgument {
    const char* Names = "";        // "-d,--dir", "--json", "KEY"
    const char* TypeName = "";     // "DIR"; "" for a flag or a positional
    const char* Description = "";  // the help's, and the messages' with a lower-case first letter
    CliTarget Target{};
    CliPresence Presence = CliPresence::Optional;
};

// One row of the table, written with designated initialisers as CliArgument's.
struct CliCommand {
    std::string Path{};  // "" for the program itself, "config", "config set"
    std::string Summary{};
    // A summary made from the program's facts, in place of Summary.
    std::string (*MadeSummary)(const CliProgram&) = nullptr;
    std::vector<const char*> Examples{};
    std::string Notes{};  // below the examples in the help
    std::vector<CliArgument> Arguments{};
    // The checks of values past the parser: the usage message, "" when fine.
    std::string (*Ready)(CliInput&) = nullptr;
    // Null for a command with actions, and for the program: the console.
    int (*Run)(const CliInput&, CliStreams) = nullptr;
    // Notes made from another table, in place of Notes, only when the help is
    // shown: config set's list of every key costs more than the command itself.
    std::string (*MadeNotes)() = nullptr;
};

// The program first, then each command followed by its actions.
const std::vector<CliCommand>& CommandTable();

// The arguments every command takes (-d, --only-this-machine), so that its
// help shows them; one of each is taken in all.
const std::vector<CliArgument>& CommonArguments();

// The parser's help flag, at every level.
const CliArgument& HelpArgument();

// "set" of "config set"; "bvconfig" for the program.
std::string CommandName(const CliCommand& command);
// "bvconfig config set".
std::string CommandPathName(const CliCommand& command);
// The commands right below `command`, in the table's order.
std::vector<const CliCommand*> CommandsBelow(const CliCommand& command);

bool IsPositional(const CliArgument& argument);
bool TakesValue(const CliArgument& argument);
bool IsParsersOwn(const CliArgument& argument);
