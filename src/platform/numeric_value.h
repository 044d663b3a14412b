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

// A range check on a typed or read number: both the value as read and the float
// it is stored as must lie in [lowest, highest], so 2000000001 (stored as
// 2000000000) and -.99999999 (stored as -1) are both outside 0..2000000000.
bool InRangeAsStored(double value, double lowest, double highest);

// The nearest whole number, halves to the even neighbour, safe for any float.
long long RoundToWhole(double value);
