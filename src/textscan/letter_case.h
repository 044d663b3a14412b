// Letter case of a to z only, as the DOS program knew it: door file names,
// setting keys and the screens' upper-cased texts.
#pragma once
#include <string>
#include <string_view>

std::string UpperCase(std::string text);
// Equal but for the letter case of a to z (door file names, setting keys).
bool SameIgnoringCase(std::string_view a, std::string_view b);
