// Texts at the edge of the command line: arguments and output in the locale's
// character set (UTF-8, and UTF-8 too in the plain C locale), the door files
// in code page 437.
#pragma once
#include <string>
#include <string_view>

// A text argument meant for a door file, as the door's prompts would take it:
// text of the locale's character set, every character with a code page 437
// form and one a prompt lets the sysop type. False with the reason otherwise.
bool DoorTextArgument(std::string_view argument, std::string& cp437, std::string& refusal);

// A text of a door file for the terminal or a script.
std::string OutputText(std::string_view cp437);

// An argument quoted in a message: its first 40 characters, control
// characters as "?", "..." when it is longer.
std::string QuotedArgument(std::string_view argument);
