/*
 * Turns configuration lines into a settings record and back, and ties both directions to the
 * locked file operations. Reading goes through ApplyConfigLines, which lays lines over a record
 * the caller has already filled, so a later line for the same setting wins. Writing goes through
 * ConfigFileLines, whose numbers are tested against the reader's own ReadNumber. A load leaves two
 * snapshots in LoadedConfig, which a save needs to merge memory with the file; UpdateDoorSettings
 * needs no load, as it compares the file's settings before and after its callback. Loading keeps
 * raw values, and PutSettingsInUse is a separate step.
 */
#include "door/config_file.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "door/number_text.h"
#include "doortext/numeric_value.h"
#include "doortext/text_cleaning.h"
#include "platform/files.h"
#include "textscan/letter_case.h"

namespace {

// Cuts to the stored length before converting, so a digit or exponent beyond the cut has no
// effect. ConfigNumberText relies on this same path to test what it is about to write.
float ReadNumber(const SettingRule& rule, const std::string& value) {
    return SingleValue(NumericValue(std::string_view(value).substr(0, rule.StoredLength)));
}

// The texts of `value` with `digits` significant digits, in the three forms the
// reader takes: plain (1200, .0012), digits and exponent (12E-5), and a point
// and exponent (1.2E-5), each without a plus sign or leading exponent zeros.
std::vector<std::string> CompactTexts(float value, int digits) {
    // For .0012 with 3 digits this prints 1.20e-03. The point and the trailing zero go, leaving
    // mantissa 12, length 2 and exponent -3, from which come .0012, 12E-4 and 1.2E-3.
    char printed[48];
    std::snprintf(printed, sizeof printed, "%.*e", digits - 1, static_cast<double>(value));
    std::string text = printed;
    std::string sign = text[0] == '-' ? "-" : "";
    size_t e = text.find('e');
    std::string mantissa = text.substr(sign.size(), e - sign.size());
    mantissa.erase(std::remove(mantissa.begin(), mantissa.end(), '.'), mantissa.end());
    // Going through an int drops the plus sign and the leading zeros of the printed exponent,
    // which would use up characters of the stored length.
    int exponent = std::atoi(text.c_str() + e + 1);
    while (mantissa.size() > 1 && mantissa.back() == '0') mantissa.pop_back();
    const int length = static_cast<int>(mantissa.size());

    std::string plain;
    // The digits all stand before the point: 1200 has mantissa 12 and exponent 3, so 3 - 2 + 1 = 2
    // zeros are added.
    if (exponent >= length - 1) {
        plain = mantissa + std::string(static_cast<size_t>(exponent - length + 1), '0');
    } else if (exponent < 0) {
        plain = "." + std::string(static_cast<size_t>(-exponent - 1), '0') + mantissa;
    } else {
        // The point falls inside the digits: 12.5 has mantissa 125 and exponent 1, so two digits
        // stand before it.
        plain = mantissa.substr(0, static_cast<size_t>(exponent + 1)) + "." + mantissa.substr(static_cast<size_t>(exponent + 1));
    }
    std::string whole_mantissa = mantissa + "E" + std::to_string(exponent - length + 1);
    std::string point_mantissa = mantissa.substr(0, 1) + (length > 1 ? "." + mantissa.substr(1) : "") + "E" +
                                 std::to_string(exponent);
    return {sign + plain, sign + whole_mantissa, sign + point_mantissa};
}

}  // namespace

// The reader keeps only ten characters of a number, so a value whose usual text
// is longer is written in the shortest form that fits and reads back as the
// same float: every value the reader or an editor can give has one.
std::string ConfigNumberText(const SettingRule& rule, float value) {
    // A text must both fit the stored length and give the identical float; a short text that is
    // merely close is refused.
    auto reads_back = [&](const std::string& text) {
        return text.size() <= rule.StoredLength && ReadNumber(rule, text) == value;
    };
    std::string usual = NumberText(value);
    if (reads_back(usual)) return usual;
    std::string best;
    auto consider = [&](const std::string& text) {
        // Only a strictly shorter text replaces the best one, so among equal lengths the first
        // tried stays, which is the one with fewer digits.
        if (reads_back(text) && (best.empty() || text.size() < best.size())) best = text;
    };
    // Nine significant digits are enough to tell any two floats apart, so more would bring no new
    // candidates worth trying.
    for (int digits = 1; digits <= 9; ++digits)
        for (const std::string& text : CompactTexts(value, digits)) consider(text);
    // The reader takes any overflow as the largest float of its sign.
    consider(value > 0 ? "1E39" : "-1E39");
    return best.empty() ? usual : best;
}

namespace {

// The whole part's size, clamped to the rule's range, in float arithmetic:
// MS:299.99999 is the float 300 and gives 300.
float WholeAndClamped(const SettingRule& rule, float n) {
    // The floor comes before the sign is dropped, so -2.5 becomes -3 and then 3, not 2. The clamp
    // follows, on the size alone.
    float whole = std::fabs(std::floor(n));
    return std::clamp(whole, static_cast<float>(rule.Lowest), static_cast<float>(rule.Highest));
}

// Spaces, one sign and one point may come before the first digit: " -.5" passes, "-x" and "." do
// not. The answer only decides whether a note is made, not the value stored.
bool BeginsWithNumber(const std::string& text) {
    size_t at = text.find_first_not_of(' ');
    if (at == std::string::npos) return false;
    if (text[at] == '+' || text[at] == '-') ++at;
    if (at < text.size() && text[at] == '.') ++at;
    return at < text.size() && text[at] >= '0' && text[at] <= '9';
}

void Note(std::vector<ConfigLineNote>* notes, int line, std::string reason) {
    if (notes) notes->push_back({line, std::move(reason)});
}

// One line laid over the record; the rule it set, or null.
const SettingRule* ApplyLine(const std::string& raw, DoorSettingsRecord& settings, std::vector<ConfigLineNote>* notes,
                             int number) {
    std::string line = raw;
    CleanText(line);
    if (notes) {
        // The cleaned line is compared with the raw one less its outer spaces, so losing just
        // those spaces is not reported as dropped characters.
        size_t first = raw.find_first_not_of(' '), last = raw.find_last_not_of(' ');
        std::string trimmed = first == std::string::npos ? "" : raw.substr(first, last - first + 1);
        if (trimmed != line) Note(notes, number, DroppedCharactersNote);
    }
    // Three characters are the key, so a shorter line has no value. It is skipped and the setting
    // keeps what it had, rather than being emptied.
    if (line.size() < 4) {
        Note(notes, number, "ignored: shorter than 4 characters");
        return nullptr;
    }
    std::string key = UpperCase(line.substr(0, 3));
    const SettingRule* rule = SettingForKey(key);
    if (!rule) {
        Note(notes, number, "ignored: unknown key \"" + key + "\"");
        return nullptr;
    }
    std::string value = CleanedText(line.substr(3));
    if (value.size() > rule->StoredLength)
        Note(notes, number, (rule->Kind == SettingKind::Text ? "cut to " : "number cut to ") +
                                std::to_string(rule->StoredLength) + " characters");
    if (rule->Kind == SettingKind::Text) {
        rule->Text(settings) = value.substr(0, rule->StoredLength);
        return rule;
    }
    std::string stored = value.substr(0, rule->StoredLength);
    if (!BeginsWithNumber(stored)) Note(notes, number, "not a number: read as 0");
    float n = ReadNumber(*rule, stored);
    // The note compares the value before and after, so it has to be made before n is replaced.
    if (rule->Read == NumberRead::WholeSizeClamped) {
        float whole = WholeAndClamped(*rule, n);
        if (whole != n) Note(notes, number, "read as " + NumberText(whole) + " (" + AcceptedAnswers(*rule) + ")");
        n = whole;
    }
    rule->Number(settings) = n;
    return rule;
}

// Starting from UnwrittenSettings shows what the file itself says: a setting without a line stays
// unwritten instead of taking a value from memory.
DoorSettingsRecord FileSettings(const std::vector<std::string>& lines) {
    DoorSettingsRecord settings = UnwrittenSettings();
    ApplyConfigLines(lines, settings);
    return settings;
}

// Uses the cleaning, minimum length and upper case of ApplyLine, so an update finds the lines the
// reader would take for a setting. A line too short gives "".
std::string LineKey(const std::string& line) {
    std::string cleaned = CleanedText(line);
    return cleaned.size() < 4 ? "" : UpperCase(cleaned.substr(0, 3));
}

}  // namespace

void ApplyConfigLines(const std::vector<std::string>& lines, DoorSettingsRecord& settings,
                      std::vector<ConfigLineNote>* notes) {
    const size_t count = std::min(lines.size(), ConfigFileLineLimit);
    std::vector<std::pair<const SettingRule*, int>> set;
    for (size_t i = 0; i < count; ++i) {
        int number = static_cast<int>(i + 1);
        if (const SettingRule* rule = ApplyLine(lines[i], settings, notes, number)) set.emplace_back(rule, number);
    }
    // The record is complete here; what follows only explains it and must not change `settings`.
    if (!notes) return;
    for (size_t i = 0; i < set.size(); ++i)
        for (size_t j = set.size(); j-- > i + 1;)
            if (set[j].first == set[i].first) {
                Note(notes, set[i].second, "overridden by line " + std::to_string(set[j].second));
                break;
            }
    // The line that sets a number the editor would not take: the door gets it all the same.
    for (size_t i = 0; i < set.size(); ++i) {
        const SettingRule& rule = *set[i].first;
        bool last = std::none_of(set.begin() + static_cast<std::ptrdiff_t>(i) + 1, set.end(),
                                 [&](const auto& later) { return later.first == &rule; });
        if (!last || rule.Kind != SettingKind::Number) continue;
        const float value = SettingNumber(rule, settings);
        // Defaults are tried on a copy, since the caller's record must keep the number as the file
        // gave it.
        DoorSettingsRecord in_use = settings;
        ApplySettingDefaults(in_use);
        const float used = SettingNumber(rule, in_use);
        const std::string named = std::string(rule.Name) + " " + NumberText(value);
        if (used != value)
            Note(notes, set[i].second, named + " is replaced by its default " + NumberText(used) + " (" +
                                           AcceptedAnswers(rule) + ")");
        else if (!NumberAccepted(rule, value) || ConfigNumberText(rule, value).size() > rule.TypedLength)
            Note(notes, set[i].second, named + " is not what its editor accepts (" + AcceptedAnswers(rule) + ")");
    }
    if (lines.size() > ConfigFileLineLimit)
        Note(notes, static_cast<int>(ConfigFileLineLimit + 1),
             "ignored with every line after it: only the first 100 lines are read");
    // The checks above add notes out of line order. A stable sort puts them in order and keeps
    // several notes on one line in the order they were made.
    std::stable_sort(notes->begin(), notes->end(),
                     [](const ConfigLineNote& a, const ConfigLineNote& b) { return a.Line < b.Line; });
}

std::vector<std::string> ConfigFileLines(const DoorSettingsRecord& settings) {
    std::vector<std::string> lines;
    for (const SettingRule& rule : SettingsTable()) {
        if (!SettingIsWritten(rule, settings)) continue;
        if (rule.Kind == SettingKind::Text) {
            lines.push_back(rule.Key + SettingText(rule, settings));
        } else {
            lines.push_back(rule.Key + ConfigNumberText(rule, SettingNumber(rule, settings)));
        }
    }
    return lines;
}

float DelayInUse(float delay) {
    const float lowest = RequiredSetting("DE").Default;
    return delay < lowest ? lowest : delay;
}

void ApplySettingDefaults(DoorSettingsRecord& settings) {
    const SettingRule& limit = RequiredSetting("MS");
    if (settings.MaximumTimeLimit == 0) settings.MaximumTimeLimit = limit.Default;
    for (size_t i = 1; i <= 6; ++i) {
        const SettingRule& colour = RequiredSetting("C" + std::to_string(i));
        float& value = colour.Number(settings);
        // The test is on the float itself, so with the range 1 to 15 a 15.5 is replaced by the
        // default rather than rounded.
        if (value < static_cast<float>(LowestWhole(colour)) || value > static_cast<float>(HighestWhole(colour)))
            value = colour.Default;
    }
}

void PutSettingsInUse(DoorSettingsRecord& settings) {
    ApplySettingDefaults(settings);
    settings.StartupDelay = DelayInUse(settings.StartupDelay);
}

// Keeps the low five bits after rounding, so the result is 0 to 31: 33 gives 1.
int ColourNumber(float colour) { return static_cast<int>(RoundToWhole(colour) & 31); }

DoorResult LoadDoorSettingsFile(DoorSettingsRecord& settings, LoadedConfig& loaded, const DoorRun& run,
                                std::vector<ConfigLineNote>* notes) {
    bool has_content = false;
    const char* action = "open";
    if (int error = TestDoorFile(ConfigFileName, has_content, &action))
        return DoorFailure(DoorFilePath(ConfigFileName), action, error);
    std::vector<std::string> lines;
    if (has_content) {
        // One line beyond the limit is read when notes are wanted, so that ApplyConfigLines can
        // tell there is more; it is never applied.
        size_t limit = notes ? ConfigFileLineLimit + 1 : ConfigFileLineLimit;
        DoorResult read = ReadDoorFile(ConfigFileName, lines, ConfigLineLengthLimit, limit, run);
        if (!read.Ok) return read;
    }
    ApplyConfigLines(lines, settings, notes);
    loaded.Settings = settings;
    // The same lines are laid over two bases: loaded.Settings includes what memory held before,
    // loaded.File does not. A save needs both, to compare memory with memory and file with file.
    loaded.File = FileSettings(lines);
    return {};
}

DoorResult ReadDoorSettingsFile(DoorSettingsRecord& settings, const DoorRun& run,
                                std::vector<ConfigLineNote>* notes) {
    std::vector<std::string> lines;
    DoorResult read = ReadDoorFile(ConfigFileName, lines, ConfigLineLengthLimit, ConfigFileLineLimit + 1, run);
    if (read.Ok) ApplyConfigLines(lines, settings, notes);
    return read;
}

ConfigSave SaveDoorSettingsFile(DoorSettingsRecord& settings, LoadedConfig& loaded, const DoorRun& run) {
    ConfigSave save;
    DoorSettingsRecord merged;
    std::vector<std::string> written;
    save.Result = UpdateDoorFile(ConfigFileName, [&](std::vector<std::string>& lines) {
        DoorSettingsRecord now = FileSettings(lines);
        merged = settings;
        save.TakenFromFile.clear();
        for (const SettingRule& rule : SettingsTable()) {
            bool sysop_changed = !SameSettingValue(rule, settings, loaded.Settings);
            bool file_changed = !SameSettingValue(rule, now, loaded.File);
            // If MS was 300 at the load and the file now says 200, an untouched 300 in memory
            // gives way to 200 and is reported. Had the sysop typed 250, 250 would stay. When both
            // sides already agree there is nothing to take or report.
            if (!sysop_changed && file_changed && !SameSettingValue(rule, now, settings)) {
                CopySetting(rule, now, merged);
                save.TakenFromFile.push_back(&rule);
            }
        }
        // The file becomes just the writer's lines, so lines with unknown keys and repeated
        // settings do not outlive a save, unlike in UpdateDoorSettings.
        lines = written = ConfigFileLines(merged);
        return true;
    }, ConfigLineLengthLimit, ConfigFileLineLimit, run);
    // On failure `settings` and `loaded` stay as they were, so a later save still sees the sysop's
    // changes as unsaved.
    if (!save.Result.Ok) {
        save.TakenFromFile.clear();
        return save;
    }
    settings = merged;
    loaded.Settings = merged;
    // Taken from the written lines, not copied from `merged`, so the next save compares like with
    // like: both sides have been through the reader.
    loaded.File = FileSettings(written);
    return save;
}

DoorResult UpdateDoorSettings(const std::function<bool(DoorSettingsRecord& settings)>& change,
                              const DoorRun& run) {
    return UpdateDoorFile(ConfigFileName, [&](std::vector<std::string>& lines) {
        const DoorSettingsRecord before = FileSettings(lines);
        DoorSettingsRecord after = before;
        if (!change(after)) return false;
        bool changed = false;
        for (const SettingRule& rule : SettingsTable()) {
            if (SameSettingValue(rule, before, after)) continue;
            changed = true;
            // The new line stands where the setting's last line stood, else last of the lines read.
            size_t read = std::min(lines.size(), ConfigFileLineLimit);
            std::vector<size_t> found;
            for (size_t i = 0; i < read; ++i)
                if (LineKey(lines[i]) == rule.Key) found.push_back(i);
            // Removing the earlier lines moves the last one up: found at 2, 5 and 9, its place
            // becomes 9 - 2 = 7. With none found and 100 or more lines, index 99 is the last place
            // still read.
            size_t at = found.empty() ? std::min(read, ConfigFileLineLimit - 1) : found.back() - (found.size() - 1);
            // Erased from the back, so the indexes still to be erased stay right.
            for (size_t i = found.size(); i-- > 0;) lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(found[i]));
            // A setting that is no longer written just loses its lines.
            if (SettingIsWritten(rule, after)) {
                // A record holding this one setting over unwritten ones makes ConfigFileLines give
                // its line, in the same form a save would use.
                std::vector<std::string> one = ConfigFileLines([&] {
                    DoorSettingsRecord only = UnwrittenSettings();
                    CopySetting(rule, after, only);
                    return only;
                }());
                lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), one.front());
            }
        }
        // False when the callback left all values the same, so the file is not rewritten for
        // nothing.
        return changed;
    }, ConfigLineLengthLimit, ConfigUpdateLineLimit, run);
}
