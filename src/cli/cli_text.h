// Texts at the edge of the command line: arguments and output in UTF-8, the
// door files in code page 437.
#pragma once
#include <string>
#include <string_view>

// A text argument meant for a door file, as the door's prompts would take it:
// valid UTF-8, every character with a code page 437 form and one a prompt lets
// the sysop type. False with the reason in `refusal` otherwise.
bool DoorTextArgument(std::string_view utf8, std::string& cp437, std::string& refusal);

// A text of a door file for the terminal or a script.
std::string OutputText(std::string_view cp437);
