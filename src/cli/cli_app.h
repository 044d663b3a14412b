// The command line: `bvconfig [-d DIR] [config|automsg|check ...]`. Parses the
// arguments, changes to the door directory and runs a command; without one the
// caller opens the console.
#pragma once
#include <ostream>
#include <string>

#include "cli/cli_table.h"  // CliProgram

struct CliRequest {
    bool RunConsole = false;  // no command was given: open the console
};

// Returns the exit status.
int RunCommandLine(int argc, char** argv, const CliProgram& program, std::ostream& out, std::ostream& err,
                   CliRequest& request);
