// CLI11 set up from the command table, one loop over its rows.
#pragma once
#include <CLI/CLI.hpp>
#include <string>
#include <vector>

#include "cli/cli_table.h"

// Sets up `app` as the program's row and adds the commands `named` (the rows
// ParseArguments gives, the program's first) and those right below the last
// of them, each argument bound to `input`. Returns the parser of each row, in
// the table's order; null for a row not set up.
std::vector<CLI::App*> SetUpParser(CLI::App& app, CliInput& input, const CliProgram& program,
                                   const std::vector<const CliCommand*>& named);

// The row the parser ended in: the deepest command it took, else the program.
const CliCommand& ParsedCommand(const std::vector<CLI::App*>& parsers);
