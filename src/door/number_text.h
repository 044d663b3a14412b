// The decimal text of a 4-byte float as the program shows and writes it.
#pragma once
#include <string>

// Shortest text of the float with at most 7 significant digits: 600, .5, -2.5, 2E+09.
std::string NumberText(float value);
