// Ending the program unwinds to main (or to the test harness) with the exit
// status; main restores the terminal and prints any report after that.
#pragma once
#include <string>
#include <string_view>

struct ProgramEnd {
    int Status = 0;
    std::string Report;  // printed on standard error once the terminal is restored
    int Signal = 0;      // the signal that ended the program, if one did
};

[[noreturn]] void EndProgram(int status);
// The report, then the exit status (platform/exit_status.h).
[[noreturn]] void EndWithReport(std::string report, int status);
// "bvconfig: cannot ACTION NAME: REASON", exit status 74 (REASON by FileErrorText).
[[noreturn]] void FailFile(std::string_view action, std::string_view name, int error_number);

// For the whole run, console or command: a write past the file size limit
// (ulimit -f) then fails with EFBIG and is reported like any failed write,
// instead of SIGXFSZ killing the program in the middle of a save.
void IgnoreFileSizeSignal();
