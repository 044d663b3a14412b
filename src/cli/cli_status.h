// What a command line command reports: its exit status and its messages.
#pragma once
#include <ostream>
#include <string>
#include <string_view>

#include "door/door_run.h"
#include "platform/exit_status.h"

// Every message goes to the error stream, one line, beginning with "bvconfig:".
inline void PrintMessage(std::ostream& err, std::string_view text) { err << "bvconfig: " << text << "\n"; }

// Where a command writes (standard output for results, standard error for
// messages), the door directory as the user gave it, to name its files by,
// and how its door-file transactions go.
struct CliStreams {
    std::ostream& Out;
    std::ostream& Err;
    std::string Directory;  // -d as given; "" for the current directory
    DoorRun Door;           // --only-this-machine; nothing said of a wait
};
