/*
 * Prints a float without an exponent by taking its shortest scientific form apart and placing the
 * decimal point by hand.
 */
#include "cli/cli_numbers.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

std::string PlainNumberText(float value) {
    // Zero leaves here, so a negative zero prints without its sign; an infinity or NaN has no
    // digits to lay out.
    if (value == 0 || !std::isfinite(value)) return "0";
    // The shortest digits that read back as the same float, then laid out plain.
    char printed[32];
    auto [end, error] = std::to_chars(printed, printed + sizeof printed, std::fabs(value), std::chars_format::scientific);
    if (error != std::errc()) return "0";
    std::string text(printed, end);
    size_t e = text.find('e');
    std::string digits = text.substr(0, e);
    if (digits.size() > 1) digits.erase(1, 1);  // the point after the first digit
    const int exponent = std::atoi(text.c_str() + e + 1);
    const int count = static_cast<int>(digits.size());
    std::string plain;
    // 1.25e-05 becomes 0.0000125 with four zeros, 2e+09 gets nine zeros appended, and 1.666667e+01
    // is split after two digits into 16.66667.
    if (exponent < 0) {
        plain = "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
    } else if (exponent + 1 >= count) {
        plain = digits + std::string(static_cast<size_t>(exponent + 1 - count), '0');
    } else {
        plain = digits.substr(0, static_cast<size_t>(exponent + 1)) + "." + digits.substr(static_cast<size_t>(exponent + 1));
    }
    return (value < 0 ? "-" : "") + plain;
}
