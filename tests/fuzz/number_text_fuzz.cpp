// NumberText of any finite float reads back as that float whenever seven
// significant digits can hold it; and a number setting the program can hold
// (one typed or read as at most ten characters) is written so that its first
// ten characters read back as the same float after a save and a reload.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "doortext/numeric_value.h"
#include "shell/console_settings.h"

namespace {

float ReadBack(const std::string& text) { return SingleValue(NumericValue(text)); }

bool SevenDigitsHold(float value) {
    char printed[48];
    std::snprintf(printed, sizeof printed, "%.6e", static_cast<double>(value));
    return static_cast<float>(std::strtod(printed, nullptr)) == value;
}

// -?digits, or -?digits?.digits, with at most seven significant digits, or such
// a mantissa with E, the exponent's sign and two digits.
bool WellFormed(const std::string& text) {
    size_t i = text[0] == '-' ? 1 : 0;
    size_t digits = 0, significant = 0, point = 0;
    for (; i < text.size() && text[i] != 'E'; ++i) {
        if (text[i] == '.') {
            ++point;
        } else if (text[i] >= '0' && text[i] <= '9') {
            ++digits;
            if (significant > 0 || text[i] != '0') ++significant;
        } else {
            return false;
        }
    }
    if (digits == 0 || point > 1 || significant > 7) return false;
    if (text.compare(text[0] == '-' ? 1 : 0, 2, "0.") == 0) return false;  // no zero before the point
    if (i == text.size()) return true;
    std::string exponent = text.substr(i + 1);
    if (exponent.size() != 3 || (exponent[0] != '+' && exponent[0] != '-')) return false;
    return exponent.find_first_not_of("0123456789", 1) == std::string::npos;
}

void CheckNumberText(float value) {
    std::string text = NumberText(value);
    FuzzCheck(!text.empty() && WellFormed(text), "NumberText is well formed", text);
    if (SevenDigitsHold(value)) FuzzCheck(ReadBack(text) == value, "NumberText reads back", text);
}

// Lines of the saved file for the numbers, read back from a fresh record.
void CheckSettingsSurvive(float value) {
    DoorSettingsRecord held{};
    held.MinimumAccessLevel = value;
    held.StartupDelay = value;
    held.TitleFont = value;
    for (size_t i = 1; i <= 6; ++i) held.Colours[i] = value;
    // The time limit is always whole and clamped when it is read, so only such values are held.
    held.MaximumTimeLimit = static_cast<float>(std::clamp(std::fabs(std::floor(static_cast<double>(value))), 120.0, 60000.0));
    FuzzConsole().DoorSettings = held;
    SaveDoorSettings(FuzzConsole());
    bool exists = false;
    std::string file = ReadWholeFile(ConfigFileName, exists);
    bool exact = false;
    for (const std::string& line : SplitWrittenLines(file, exact))
        FuzzCheck(line.size() <= 3 + 10, "a number line fits in ten characters", line);
    FuzzCheck(exact, "every saved line ends with CR LF", file);

    FuzzConsole().DoorSettings = DoorSettingsRecord{};
    LoadDoorSettings(FuzzConsole());
    const DoorSettingsRecord& read = FuzzConsole().DoorSettings;
    FuzzCheck(read.MinimumAccessLevel == (value > 0 ? value : 0), "the access level reads back", file);
    FuzzCheck(read.StartupDelay == (value > 3 && value < 11 ? value : 0), "the delay reads back", file);
    FuzzCheck(read.TitleFont == (value > 0 ? value : 0), "the title font reads back", file);
    for (size_t i = 1; i <= 6; ++i) {
        float expected = value != DefaultColours[i] && value != 0 ? value : 0;
        FuzzCheck(read.Colours[i] == expected, "a colour reads back", file);
    }
    float limit = held.MaximumTimeLimit == 300 ? 0 : held.MaximumTimeLimit;
    FuzzCheck(read.MaximumTimeLimit == limit, "the time limit reads back", file);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    EnterFuzzDirectory();
    if (size >= sizeof(float)) {
        float raw;
        std::memcpy(&raw, data, sizeof raw);
        if (std::isfinite(raw)) CheckNumberText(raw);
    }
    // Whatever ten characters give is a value the program can hold.
    std::string_view input(reinterpret_cast<const char*>(data), size);
    std::string text(input.substr(0, 10));
    float value = ReadBack(text);
    CheckNumberText(value);
    CheckSettingsSurvive(value);
    return 0;
}
