#include "config/door_settings.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/files.h"
#include "platform/numeric_value.h"
#include "platform/program_end.h"
#include "shell/shared_state.h"
#include "toolkit/screen_primitives.h"

DoorSettingsRecord DoorSettings;

namespace {

constexpr int MaximumLines = 100;
constexpr size_t NumberCharacters = 10;
// Far more than any setting keeps after cleaning, so a line of megabytes costs no memory.
constexpr size_t LineKeep = 64 * 1024;

float ReadNumber(const std::string& value) { return SingleValue(NumericValue(value.substr(0, NumberCharacters))); }

// The texts of `value` with `digits` significant digits, in the three forms the
// reader takes: plain (1200, .0012), digits and exponent (12E-5), and a point
// and exponent (1.2E-5), each without a plus sign or leading exponent zeros.
std::vector<std::string> CompactTexts(float value, int digits) {
    char printed[48];
    std::snprintf(printed, sizeof printed, "%.*e", digits - 1, static_cast<double>(value));
    std::string text = printed;
    std::string sign = text[0] == '-' ? "-" : "";
    size_t e = text.find('e');
    std::string mantissa = text.substr(sign.size(), e - sign.size());
    mantissa.erase(std::remove(mantissa.begin(), mantissa.end(), '.'), mantissa.end());
    int exponent = std::atoi(text.c_str() + e + 1);
    while (mantissa.size() > 1 && mantissa.back() == '0') mantissa.pop_back();
    const int length = static_cast<int>(mantissa.size());

    std::string plain;
    if (exponent >= length - 1) {
        plain = mantissa + std::string(static_cast<size_t>(exponent - length + 1), '0');
    } else if (exponent < 0) {
        plain = "." + std::string(static_cast<size_t>(-exponent - 1), '0') + mantissa;
    } else {
        plain = mantissa.substr(0, static_cast<size_t>(exponent + 1)) + "." + mantissa.substr(static_cast<size_t>(exponent + 1));
    }
    std::string whole_mantissa = mantissa + "E" + std::to_string(exponent - length + 1);
    std::string point_mantissa = mantissa.substr(0, 1) + (length > 1 ? "." + mantissa.substr(1) : "") + "E" +
                                 std::to_string(exponent);
    return {sign + plain, sign + whole_mantissa, sign + point_mantissa};
}

// The reader keeps only ten characters of a number, so a value whose usual text
// is longer is written in the shortest form that fits and reads back as the
// same float: every value the reader or an editor can give has one.
std::string SettingNumberText(float value) {
    auto reads_back = [value](const std::string& text) {
        return text.size() <= NumberCharacters && ReadNumber(text) == value;
    };
    std::string usual = NumberText(value);
    if (reads_back(usual)) return usual;
    std::string best;
    auto consider = [&](const std::string& text) {
        if (reads_back(text) && (best.empty() || text.size() < best.size())) best = text;
    };
    for (int digits = 1; digits <= 9; ++digits)
        for (const std::string& text : CompactTexts(value, digits)) consider(text);
    // The reader takes any overflow as the largest float of its sign.
    consider(value > 0 ? "1E39" : "-1E39");
    return best.empty() ? usual : best;
}

void ApplyLine(std::string line) {
    CleanText(line);
    if (line.size() < 4) return;
    std::string key = UpperCase(line.substr(0, 3));
    std::string value = CleanedText(line.substr(3));
    if (key == "CL:") {
        DoorSettings.AutoCommandLine = value.substr(0, 127);
    } else if (key[0] == 'F' && key[1] >= '1' && key[1] <= '9' && key[2] == ':') {
        DoorSettings.MacroKeys[static_cast<size_t>(key[1] - '0')] = value.substr(0, 70);
    } else if (key == "SY:") {
        DoorSettings.ChatEntranceMessage = value.substr(0, 71);
    } else if (key == "TS:") {
        DoorSettings.TopicSentence = value.substr(0, 69);
    } else if (key == "TT:") {
        DoorSettings.TitleFont = ReadNumber(value);
    } else if (key == "AC:") {
        DoorSettings.MinimumAccessLevel = ReadNumber(value);
    } else if (key == "DE:") {
        DoorSettings.StartupDelay = ReadNumber(value);
    } else if (key.size() == 3 && key[0] == 'C' && key[1] >= '1' && key[1] <= '6' && key[2] == ':') {
        DoorSettings.Colours[static_cast<size_t>(key[1] - '0')] = ReadNumber(value);
    } else if (key == "MS:") {
        double limit = std::fabs(std::floor(NumericValue(value.substr(0, NumberCharacters))));
        DoorSettings.MaximumTimeLimit = static_cast<float>(std::clamp(limit, 120.0, 60000.0));
    }
}

}  // namespace

void LoadDoorSettings() {
    if (!DoorFileHasContent(ConfigFileName)) return;
    if (Shared.ConfigKey.empty()) ShowStatus("Reading BRIVELLE.CFG...", 10, 1);
    std::string path = DoorFilePath(ConfigFileName);
    LineReader reader;
    if (int error = OpenLineReader(reader, path)) FailFile("read", path, error);
    std::string line;
    for (int counter = 0; counter < MaximumLines && ReadLine(reader, line, LineKeep); ++counter) ApplyLine(line);
    CloseLineReader(reader);
}

void SaveDoorSettings() {
    const DoorSettingsRecord& s = DoorSettings;
    std::vector<std::string> lines;
    for (int k = 1; k <= 9; ++k)
        if (!s.MacroKeys[static_cast<size_t>(k)].empty())
            lines.push_back("F" + std::to_string(k) + ":" + s.MacroKeys[static_cast<size_t>(k)]);
    if (!s.TopicSentence.empty()) lines.push_back("TS:" + s.TopicSentence);
    if (!s.AutoCommandLine.empty()) lines.push_back("CL:" + s.AutoCommandLine);
    if (s.MinimumAccessLevel > 0) lines.push_back("AC:" + SettingNumberText(s.MinimumAccessLevel));
    if (s.StartupDelay > 3 && s.StartupDelay < 11) lines.push_back("DE:" + SettingNumberText(s.StartupDelay));
    if (!s.ChatEntranceMessage.empty()) lines.push_back("SY:" + s.ChatEntranceMessage);
    if (s.MaximumTimeLimit != 300) lines.push_back("MS:" + SettingNumberText(s.MaximumTimeLimit));
    for (int i = 1; i <= 6; ++i) {
        float colour = s.Colours[static_cast<size_t>(i)];
        if (colour != DefaultColours[static_cast<size_t>(i)] && colour != 0)
            lines.push_back("C" + std::to_string(i) + ":" + SettingNumberText(colour));
    }
    if (s.TitleFont > 0) lines.push_back("TT:" + SettingNumberText(s.TitleFont));
    ReplaceFileLines(ConfigFileName, lines);
}

void ApplySettingDefaults() {
    if (DoorSettings.MaximumTimeLimit == 0) DoorSettings.MaximumTimeLimit = 300;
    for (size_t i = 1; i <= 6; ++i)
        if (DoorSettings.Colours[i] < 1 || DoorSettings.Colours[i] > 15) DoorSettings.Colours[i] = DefaultColours[i];
}

int ColourNumber(float colour) { return static_cast<int>(RoundToWhole(colour) & 31); }

int LineColour(int index) { return ColourNumber(DoorSettings.Colours[static_cast<size_t>(index)]); }
