// bvconfig config list|get|set|unset: the settings of BRIVELLE.CFG through the
// settings table, so every rule is the editors' own.
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdlib>

#include "cli/cli_commands.h"
#include "cli/cli_door.h"
#include "cli/cli_numbers.h"
#include "cli/cli_text.h"
#include "door/config_file.h"
#include "door/settings_table.h"
#include "doortext/numeric_value.h"
#include "doortext/text_cleaning.h"

namespace {

// A setting named on the command line; an unknown one is a usage error.
const SettingRule* NamedSetting(const std::string& key, CliStreams streams) {
    const SettingRule* rule = FindSetting(key);
    if (!rule) {
        PrintMessage(streams.Err, "unknown setting " + QuotedArgument(key) + " (see 'bvconfig config list')");
        streams.Err << "Run 'bvconfig config --help' for usage.\n";
    }
    return rule;
}

std::string KeyWithoutColon(const SettingRule& rule) {
    std::string key = rule.Key;
    return key.substr(0, key.size() - 1);
}

// A value as get and list print it: a number in plain digits, a text in UTF-8
// as the door uses it (its own text for an empty one), or as stored.
enum class TextShown { InUse, Stored };
std::string ShownValue(const SettingRule& rule, const DoorSettingsRecord& settings,
                       TextShown shown = TextShown::InUse) {
    if (rule.Kind == SettingKind::Number) return PlainNumberText(SettingNumber(rule, settings));
    return OutputText(shown == TextShown::Stored ? SettingText(rule, settings) : TextInUse(rule, settings));
}

// A number as JSON: whole values as integers, others from their shortest text,
// so 16.66667 stays 16.66667 and is not widened to 16.666669845581055.
nlohmann::ordered_json NumberJson(float value) {
    if (std::nearbyint(value) == value && std::fabs(value) < 9.0e15) return static_cast<long long>(value);
    return std::stod(PlainNumberText(value));
}

// Whether a typed answer is a number and nothing else, as the door reads it.
bool WhollyANumber(const std::string& typed) {
    if (typed.empty()) return false;
    char* end = nullptr;
    double value = std::strtod(typed.c_str(), &end);
    return *end == '\0' && value == NumericValue(typed);
}

// The editor stores what was typed; the door may use it otherwise (the whole
// part of a time limit, a colour's default), and set says so.
void NoteValueInUse(const SettingRule& rule, const std::string& typed, const DoorSettingsRecord& stored,
                    CliStreams streams) {
    DoorSettingsRecord in_use = DefaultSettings();
    ApplyConfigLines({std::string(rule.Key) + FileValueText(rule, stored)}, in_use);
    PutSettingsInUse(in_use);
    const std::string cleaned = CleanedText(typed);
    std::string note;
    if (rule.Kind == SettingKind::Number) {
        if (SettingNumber(rule, in_use) != SettingNumber(rule, stored) || !WhollyANumber(cleaned))
            note = OutputText(cleaned) + " is used as " + ShownValue(rule, in_use);
    } else if (SettingText(rule, in_use) != typed) {
        note = "'" + OutputText(typed) + "' is used as '" + ShownValue(rule, in_use) + "'";
    }
    if (!note.empty()) PrintMessage(streams.Err, KeyWithoutColon(rule) + " " + note);
}

}  // namespace

int ConfigList(bool json, CliStreams streams) {
    DoorSettingsRecord settings;
    if (int status = LoadSettings(settings, streams)) return status;
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const SettingRule& rule : SettingsTable()) {
        bool is_default = !SettingIsWritten(rule, settings);
        if (json) {
            nlohmann::ordered_json entry;
            entry["key"] = KeyWithoutColon(rule);
            entry["name"] = rule.Name;
            if (rule.Kind == SettingKind::Number)
                entry["value"] = NumberJson(SettingNumber(rule, settings));
            else
                entry["value"] = OutputText(TextInUse(rule, settings));
            entry["default"] = is_default;
            list.push_back(entry);
        } else {
            std::string key = KeyWithoutColon(rule), name = rule.Name;
            streams.Out << key << std::string(4 - key.size(), ' ') << name << std::string(name.size() < 21 ? 21 - name.size() : 1, ' ')
                        << ShownValue(rule, settings) << (is_default ? "  (default)" : "") << "\n";
        }
    }
    if (json) streams.Out << list.dump(2) << "\n";
    return ExitStatus::Done;
}

int ConfigGet(const std::string& key, bool stored, CliStreams streams) {
    const SettingRule* rule = NamedSetting(key, streams);
    if (!rule) return ExitStatus::Usage;
    DoorSettingsRecord settings;
    if (int status = LoadSettings(settings, streams)) return status;
    streams.Out << ShownValue(*rule, settings, stored ? TextShown::Stored : TextShown::InUse) << "\n";
    return ExitStatus::Done;
}

int ConfigSet(const std::string& key, const std::string& value, bool create, CliStreams streams) {
    const SettingRule* rule = NamedSetting(key, streams);
    if (!rule) return ExitStatus::Usage;
    std::string typed, refusal;
    if (!DoorTextArgument(value, typed, refusal)) {
        PrintMessage(streams.Err, std::string(rule->Key) + " " + refusal);
        return ExitStatus::Refused;
    }
    // The editors take an empty answer as the default; a script's empty value
    // is more often an unset variable than a wish.
    if (CleanedText(typed).empty()) {
        const std::string named = KeyWithoutColon(*rule);
        PrintMessage(streams.Err, "an empty value is refused for " + named + " (" + rule->Name + "): 'bvconfig config unset " +
                                      named + "' returns it to its default");
        return ExitStatus::Refused;
    }
    SettingAnswer answer = AcceptSettingAnswer(*rule, typed);
    if (!answer.Accepted || typed.size() > rule->TypedLength) {
        PrintMessage(streams.Err, QuotedArgument(value) + " is refused for " + rule->Name + ": it takes " + AcceptedAnswers(*rule));
        return ExitStatus::Refused;
    }
    DoorSettingsRecord stored;
    int status = SaveSettingsChange([&](DoorSettingsRecord& on_disk) {
        StoreSettingAnswer(*rule, typed, on_disk);
        stored = on_disk;
    }, create, streams);
    if (status == ExitStatus::Done && !answer.Unchanged) NoteValueInUse(*rule, typed, stored, streams);
    return status;
}

int ConfigUnset(const std::string& key, bool create, CliStreams streams) {
    const SettingRule* rule = NamedSetting(key, streams);
    if (!rule) return ExitStatus::Usage;
    const DoorSettingsRecord unwritten = UnwrittenSettings();
    return SaveSettingsChange([&](DoorSettingsRecord& on_disk) { CopySetting(*rule, unwritten, on_disk); }, create,
                              streams);
}
