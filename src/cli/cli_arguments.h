// The look at the arguments against the command table: every usage error is
// found here and told in bvconfig's words, naming what was expected and the help
// that explains it, so the parser's own texts never reach the user; and the
// arguments fill the input they are bound to. CLI11 takes them only to print the
// help or the version.
#pragma once
#include <string>
#include <vector>

#include "cli/cli_status.h"

struct CliCommand;

struct UsageProblem {
    std::string Message;  // "" when the arguments are fine
    std::string HelpFor;  // the command whose help explains it: "bvconfig config"
};

// The commands the arguments name, the program's row first (bvconfig config get:
// the program, config and config get), and whether they ask for what the parser
// prints: the help or the version.
struct NamedCommands {
    std::vector<const CliCommand*> Rows;
    bool ParserPrints = false;
};

// The program's one parser: fills `input` from the arguments as the table binds
// them and finds every usage error, so that a command runs without CLI11, whose
// set-up costs more than most commands' own work. CLI11 takes `arguments` only
// to print the help and the version: the arguments as it takes them, where a
// value that begins with "-" but no letter (-.5, "-> hi <-") gets a "--"
// before it, and `bvconfig help [COMMAND [ACTION]]` becomes `COMMAND ACTION --help`.
UsageProblem ParseArguments(int argc, char** argv, std::vector<std::string>& arguments, NamedCommands& named,
                            CliInput& input);
