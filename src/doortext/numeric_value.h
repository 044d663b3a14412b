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

// A check of a typed or read number holds only when it holds for the value as
// read and for the float it is stored as: 2000000001 (stored as 2000000000) is
// not at most 2000000000, and -.99999999 (stored as -1) is not above -1.
template <class Check>
bool HoldsAsStored(double value, Check check) {
    return check(value) && check(static_cast<double>(SingleValue(value)));
}
inline bool InRangeAsStored(double value, double lowest, double highest) {
    return HoldsAsStored(value, [=](double v) { return v >= lowest && v <= highest; });
}

// The nearest whole number, halves to the even neighbour, safe for any float.
long long RoundToWhole(double value);
