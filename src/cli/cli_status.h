// What a command line command is given (the arguments as typed, where it
// writes) and what it reports: its exit status and its messages.
#pragma once
#include <cstddef>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "door/door_run.h"
#include "platform/exit_status.h"

// Everything the arguments of one run can give, as typed; the runs make the
// commands' requests of it.
struct CliInput {
    std::string Directory;  // -d
    bool OnlyThisMachine = false;  // --only-this-machine, or its older name --force-local-locks
    bool Create = false;           // --create
    bool Json = false;
    bool Stored = false;  // config get
    std::string Key, Value;
    std::optional<std::string> Name, Date;  // automsg post
    std::string Text;
    std::string Number;                              // automsg delete
    std::optional<std::string> MustHold, MustHavePoster;
    bool Yes = false;
    bool Once = false;
    std::string IntervalText = "1";
    double Interval = 1;
    std::string MostFindingsText = "100";
    size_t MostFindings = 0;
};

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
