#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "door/number_text.h"

namespace {

// The fewest significant digits (1 to 7) that still read back as the same float.
int SignificantDigits(float value, int& exponent) {
    char printed[48];
    for (int digits = 1; digits <= 7; ++digits) {
        std::snprintf(printed, sizeof printed, "%.*e", digits - 1, static_cast<double>(value));
        if (digits == 7 || static_cast<float>(std::strtod(printed, nullptr)) == value) {
            exponent = std::atoi(std::strchr(printed, 'e') + 1);
            return digits;
        }
    }
    return 7;
}

}  // namespace

std::string NumberText(float value) {
    // Settings never hold these, but a text must never depend on undefined behaviour.
    if (std::isnan(value) || value == 0) return "0";
    if (std::isinf(value)) value = std::copysign(FLT_MAX, value);
    int exponent = 0;
    int digits = SignificantDigits(value, exponent);
    char printed[48];
    if (exponent >= 7 || exponent < -4) {
        // Mantissa, E, the exponent's sign and two digits: 1.234568E+07.
        std::snprintf(printed, sizeof printed, "%.*E", digits - 1, static_cast<double>(value));
        return printed;
    }
    int decimals = digits - 1 - exponent;
    std::snprintf(printed, sizeof printed, "%.*f", decimals < 0 ? 0 : decimals, static_cast<double>(value));
    std::string text = printed;
    // No zero before the point: .5 and -.5.
    if (text.compare(0, 2, "0.") == 0) text.erase(0, 1);
    if (text.compare(0, 3, "-0.") == 0) text.erase(1, 1);
    return text;
}
