// The command line: --help and --version answer and end; anything else is
// refused before the terminal is touched.
#pragma once
#include <ostream>

// Returns the exit status. run is set when the program is to go on to the
// console, which is only the case without arguments.
int HandleArguments(int argc, char** argv, std::ostream& out, std::ostream& err, bool& run);
