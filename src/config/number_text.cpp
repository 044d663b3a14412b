#include <cmath>
#include <cstdio>
#include <string>

#include "config/door_settings.h"
#include "platform/numeric_value.h"

namespace {

// printf's %G digits turned into the DOS form: no zero before the point,
// an exponent as E, its sign and two digits.
std::string DosForm(const char* printed) {
    std::string text = printed;
    bool negative = !text.empty() && text[0] == '-';
    if (negative) text.erase(0, 1);
    if (text.size() > 1 && text[0] == '0' && text[1] == '.') text.erase(0, 1);
    return negative ? "-" + text : text;
}

}  // namespace

std::string NumberText(float value) {
    if (value == 0) return "0";
    char printed[48];
    for (int digits = 1; digits <= 7; ++digits) {
        std::snprintf(printed, sizeof printed, "%.*G", digits, static_cast<double>(value));
        if (static_cast<float>(std::strtod(printed, nullptr)) == value) return DosForm(printed);
    }
    std::snprintf(printed, sizeof printed, "%.7G", static_cast<double>(value));
    return DosForm(printed);
}
