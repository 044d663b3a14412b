// What a command line command reports: its exit status and its messages.
#pragma once
#include <ostream>
#include <string_view>

// The documented exit statuses of every command.
namespace ExitStatus {
inline constexpr int Done = 0;
inline constexpr int Refused = 1;  // a refused value, a finding of check, a file error
inline constexpr int Usage = 2;    // unknown command, option or key
inline constexpr int Locked = 75;  // a door file stayed locked past the wait (EX_TEMPFAIL)
}  // namespace ExitStatus

// Every message goes to the error stream, one line, beginning with "bvconfig:".
inline void PrintMessage(std::ostream& err, std::string_view text) { err << "bvconfig: " << text << "\n"; }

// Where a command writes: standard output for results, standard error for messages.
struct CliStreams {
    std::ostream& Out;
    std::ostream& Err;
};
