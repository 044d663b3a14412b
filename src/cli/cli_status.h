// What a command line command reports: its exit status and its messages.
#pragma once
#include <ostream>
#include <string>
#include <string_view>

// The documented exit statuses of every command.
namespace ExitStatus {
inline constexpr int Done = 0;
inline constexpr int Refused = 1;    // a refused value, a finding of check
inline constexpr int Usage = 2;      // unknown command, option or key; a missing argument
inline constexpr int FileError = 74; // a file or directory, or the output, cannot be read or written (EX_IOERR)
inline constexpr int Locked = 75;    // a door file stayed locked past the wait (EX_TEMPFAIL)
}  // namespace ExitStatus

// Every message goes to the error stream, one line, beginning with "bvconfig:".
inline void PrintMessage(std::ostream& err, std::string_view text) { err << "bvconfig: " << text << "\n"; }

// Where a command writes (standard output for results, standard error for
// messages), and the door directory as the user gave it, to name its files by.
struct CliStreams {
    std::ostream& Out;
    std::ostream& Err;
    std::string Directory;  // -d as given; "" for the current directory
};
