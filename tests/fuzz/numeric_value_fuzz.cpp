// The numeric value of any text: never NaN or infinite, the same whatever
// follows the number, and safe to round or narrow to a float.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "fuzz_support.h"
#include "doortext/numeric_value.h"

namespace {

bool StartsNumber(const std::string& text) {
    return !text.empty() && ((text[0] >= '0' && text[0] <= '9') || text[0] == '.');
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    double value = NumericValue(text);
    FuzzCheck(std::isfinite(value), "NumericValue is finite", text);
    FuzzCheck(std::isfinite(SingleValue(value)), "SingleValue of it is finite", text);
    RoundToWhole(value);
    RoundToWhole(SingleValue(value));

    // A character that cannot continue a number changes nothing; nor do blanks before it.
    FuzzCheck(NumericValue(text + "x") == value, "a letter after the text is not read", text);
    FuzzCheck(NumericValue(" \t" + text) == value, "leading blanks are ignored", text);
    if (StartsNumber(text)) FuzzCheck(NumericValue("-" + text) == -value, "a minus sign negates", text);

    // Any double, NaN and infinities included, rounds and narrows without undefined behaviour.
    if (size >= sizeof(double)) {
        double raw;
        std::memcpy(&raw, data, sizeof raw);
        RoundToWhole(raw);
        if (std::isfinite(raw)) FuzzCheck(std::isfinite(SingleValue(raw)), "SingleValue of a finite double", text);
    }
    return 0;
}
