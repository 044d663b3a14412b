// The look at the arguments before CLI11 takes them: every usage error is found
// here, against the command table, and told in bvconfig's words, naming what
// was expected and the help that explains it, so the parser's own texts never
// reach the user.
#pragma once
#include <string>
#include <vector>

struct CliCommand;

struct UsageProblem {
    std::string Message;  // "" when the arguments are fine
    std::string HelpFor;  // the command whose help explains it: "bvconfig config"
};

// The arguments for `app.parse`, last first as it takes them. A value that
// begins with "-" but no letter (-.5, "-> hi <-") gets a "--" before it, and
// `bvconfig help [COMMAND [ACTION]]` becomes `COMMAND ACTION --help`.
// `named` gets the rows of the commands the arguments name, the program's first
// (bvconfig config get: the program, config, config get).
UsageProblem ArgumentsForParser(int argc, char** argv, std::vector<std::string>& arguments,
                                std::vector<const CliCommand*>& named);
