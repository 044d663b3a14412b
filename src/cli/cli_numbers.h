// Numbers as the command line gives them to a script: never an exponent, so a
// shell can compare them (`[ "$v" -ge 10 ]`) and jq reads them as they print.
#pragma once
#include <string>

// A whole value as plain digits (2000000000); any other in the shortest
// decimal text that reads back as the same float (16.66667, 0.5, -0.0000125).
std::string PlainNumberText(float value);
