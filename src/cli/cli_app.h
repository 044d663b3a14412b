// The command line: `bvconfig [-d DIR] [config|automsg|check ...]`. Parses the
// arguments, changes to the door directory and runs a command; without one the
// caller opens the console.
#pragma once
#include <ostream>
#include <string>

#include "cli/cli_table.h"  // CliProgram
#include "door/door_run.h"

struct CliRequest {
    bool RunConsole = false;  // no command was given: open the console
    DoorRun Door;             // how the console's door-file transactions go
};

// Returns the exit status.
int RunCommandLine(int argc, char** argv, const CliProgram& program, std::ostream& out, std::ostream& err,
                   CliRequest& request);
