// What a command line command reports: its exit status and its messages.
#pragma once
#include <ostream>
#include <string>
#include <string_view>

#include "platform/exit_status.h"


// Every message goes to the error stream, one line, beginning with "bvconfig:".
inline void PrintMessage(std::ostream& err, std::string_view text) { err << "bvconfig: " << text << "\n"; }

// Where a command writes (standard output for results, standard error for
// messages), and the door directory as the user gave it, to name its files by.
struct CliStreams {
    std::ostream& Out;
    std::ostream& Err;
    std::string Directory;  // -d as given; "" for the current directory
};
