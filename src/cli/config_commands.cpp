// bvconfig config list|get|set|unset: the settings of BRIVELLE.CFG through the
// settings table, so every rule is the editors' own.
#include <nlohmann/json.hpp>

#include <cmath>

#include "cli/cli_commands.h"
#include "cli/cli_door.h"
#include "cli/cli_text.h"
#include "door/settings_table.h"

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

// A number as JSON: whole values as integers, others from their shortest text,
// so 16.66667 stays 16.66667 and is not widened to 16.666669845581055.
nlohmann::ordered_json NumberJson(float value, const std::string& text) {
    if (std::nearbyint(value) == value && std::fabs(value) < 9.0e15) return static_cast<long long>(value);
    return std::stod(text);
}

}  // namespace

int ConfigList(bool json, CliStreams streams) {
    DoorSettingsRecord settings;
    if (int status = LoadSettings(settings, streams)) return status;
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const SettingRule& rule : SettingsTable()) {
        std::string value = FileValueText(rule, settings);
        bool is_default = !SettingIsWritten(rule, settings);
        if (json) {
            nlohmann::ordered_json entry;
            entry["key"] = KeyWithoutColon(rule);
            entry["name"] = rule.Name;
            if (rule.Kind == SettingKind::Number)
                entry["value"] = NumberJson(SettingNumber(rule, settings), value);
            else
                entry["value"] = OutputText(value);
            entry["default"] = is_default;
            list.push_back(entry);
        } else {
            std::string key = KeyWithoutColon(rule), name = rule.Name;
            streams.Out << key << std::string(4 - key.size(), ' ') << name << std::string(name.size() < 21 ? 21 - name.size() : 1, ' ')
                        << OutputText(value) << (is_default ? "  (default)" : "") << "\n";
        }
    }
    if (json) streams.Out << list.dump(2) << "\n";
    return ExitStatus::Done;
}

int ConfigGet(const std::string& key, CliStreams streams) {
    const SettingRule* rule = NamedSetting(key, streams);
    if (!rule) return ExitStatus::Usage;
    DoorSettingsRecord settings;
    if (int status = LoadSettings(settings, streams)) return status;
    streams.Out << OutputText(FileValueText(*rule, settings)) << "\n";
    return ExitStatus::Done;
}

int ConfigSet(const std::string& key, const std::string& value, CliStreams streams) {
    const SettingRule* rule = NamedSetting(key, streams);
    if (!rule) return ExitStatus::Usage;
    std::string typed, refusal;
    if (!DoorTextArgument(value, typed, refusal)) {
        PrintMessage(streams.Err, std::string(rule->Key) + " " + refusal);
        return ExitStatus::Refused;
    }
    SettingAnswer answer = AcceptSettingAnswer(*rule, typed);
    if (!answer.Accepted || typed.size() > rule->TypedLength) {
        PrintMessage(streams.Err, QuotedArgument(value) + " is refused for " + rule->Name + ": it takes " + AcceptedAnswers(*rule));
        return ExitStatus::Refused;
    }
    return SaveSettingsChange([&](DoorSettingsRecord& on_disk) { StoreSettingAnswer(*rule, typed, on_disk); }, streams);
}

int ConfigUnset(const std::string& key, CliStreams streams) {
    const SettingRule* rule = NamedSetting(key, streams);
    if (!rule) return ExitStatus::Usage;
    const DoorSettingsRecord unwritten = UnwrittenSettings();
    return SaveSettingsChange([&](DoorSettingsRecord& on_disk) { CopySetting(*rule, unwritten, on_disk); }, streams);
}
