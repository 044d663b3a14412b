/*
 * Finds where the leading number ends by hand and gives only that piece to strtod, so forms strtod
 * would take by itself, such as hex, inf or nan, never reach it: "0x10" reads as 0.
 */
#include "doortext/numeric_value.h"

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <string>

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

double NumericValue(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    size_t start = i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    size_t digits = 0;
    while (i < text.size() && IsDigit(text[i])) ++i, ++digits;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && IsDigit(text[i])) ++i, ++digits;
    }
    if (digits == 0) return 0;
    size_t end = i;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        size_t j = i + 1;
        // The end moves past the e only once a digit follows, so "5e+" gives 5 and "5e+2x" gives
        // 500.
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
        if (j < text.size() && IsDigit(text[j])) {
            while (j < text.size() && IsDigit(text[j])) ++j;
            end = j;
        }
    }
    std::string number(text.substr(start, end - start));
    double value = std::strtod(number.c_str(), nullptr);
    if (std::isinf(value)) return std::signbit(value) ? -DBL_MAX : DBL_MAX;
    return value;
}

float SingleValue(double value) {
    // Compared before the cast, since converting a double beyond float's range is undefined; NaN
    // fails both tests and passes through.
    if (value > FLT_MAX) return FLT_MAX;
    if (value < -FLT_MAX) return -FLT_MAX;
    return static_cast<float>(value);
}

long long RoundToWhole(double value) {
    // With the default rounding mode 2.5 gives 2 and 3.5 gives 4. The limits below lie just inside
    // long long's, so the cast cannot overflow.
    double whole = std::nearbyint(value);
    if (!(whole > -9.2e18)) return -9200000000000000000LL;  // NaN too
    if (whole > 9.2e18) return 9200000000000000000LL;
    return static_cast<long long>(whole);
}
