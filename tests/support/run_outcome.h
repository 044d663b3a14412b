// Running a routine of the program in the simulation until it ends or waits
// for a key the script no longer has.
#pragma once
#include <functional>
#include <string>

struct RunOutcome {
    bool WaitingForKey = false;  // the script ran out while the program waited
    bool Ended = false;          // the program ended (ExitProgram or an error report)
    int Status = 0;
    std::string Report;
    bool Returned = false;       // the routine returned to its caller
};

RunOutcome RunRoutine(const std::function<void()>& routine);
