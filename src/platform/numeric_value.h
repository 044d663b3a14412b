// The numeric value of a text, as the DOS program read every number: the number
// the text begins with (sign, digits, point, exponent), leading blanks ignored,
// stopping at the first character that cannot continue it; no number gives 0.
#pragma once
#include <string_view>

// Double precision, so range checks see 2000000001 as more than 2000000000.
// Never infinite or NaN: an overflow counts as the largest value of its sign.
double NumericValue(std::string_view text);

// A value as the program's 4-byte floats hold it, overflow taken to the largest float.
float SingleValue(double value);

// The nearest whole number, halves to the even neighbour, safe for any float.
long long RoundToWhole(double value);
