// The exit statuses of the program, console and commands alike: one rule.
#pragma once

namespace ExitStatus {
inline constexpr int Done = 0;
inline constexpr int Refused = 1;    // a refused value, a finding of check
inline constexpr int Usage = 2;      // unknown command, option or key; a missing or malformed argument
inline constexpr int FileError = 74; // a file or directory, or the output, cannot be read or written (EX_IOERR)
inline constexpr int Locked = 75;    // a door file stayed locked past the wait (EX_TEMPFAIL)
}  // namespace ExitStatus
