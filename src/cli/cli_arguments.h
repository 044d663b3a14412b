// The look at the arguments against the command table: every usage error is
// found here and told in bvconfig's words, naming what was expected and the help
// that explains it, so the parser's own texts never reach the user; and the
// arguments fill the input they are bound to. CLI11 takes them only to print the
// help or the version.
#pragma once
#include <string>
#include <vector>

#include "cli/cli_input.h"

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

// Fills `input` from the arguments as the table binds them, so that a command
// runs without the parser, whose set-up costs more than most commands' own work;
// the parser takes `arguments` only for the help and the version: the arguments
// last first as it takes them, where a value that begins with "-" but no letter
// (-.5, "-> hi <-") gets a "--" before it, and `bvconfig help [COMMAND [ACTION]]`
// becomes `COMMAND ACTION --help`.
UsageProblem ArgumentsForParser(int argc, char** argv, std::vector<std::string>& arguments, NamedCommands& named,
                                CliInput& input);
