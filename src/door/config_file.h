// BRIVELLE.CFG as values: its lines read into a settings record, the record
// written as its lines, and the locked load, save and update of the file.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "door/door_file.h"
#include "door/door_result.h"
#include "door/door_settings_record.h"
#include "door/settings_table.h"

// At most this many lines of the file are read; the rest is never looked at.
inline constexpr size_t ConfigFileLineLimit = 100;
// Each line is read up to this many bytes: far more than any setting keeps
// after cleaning, so a line of megabytes costs no memory.
inline constexpr size_t ConfigLineLengthLimit = 64 * 1024;
// An update keeps the lines after the 100th too (no reader looks at them) up to
// this many, each cut to ConfigLineLengthLimit.
inline constexpr size_t ConfigUpdateLineLimit = 10000;

// A line the reader ignores, cuts, clamps or overrides, for a check of the file.
struct ConfigLineNote {
    int Line = 0;  // from 1
    std::string Reason;
};

// Lays the first 100 lines over `settings` as the loader does: a setting that
// has no line keeps its value. With `notes`, says why of every line not taken whole.
void ApplyConfigLines(const std::vector<std::string>& lines, DoorSettingsRecord& settings,
                      std::vector<ConfigLineNote>* notes = nullptr);

// The lines the writer gives, in the table's order, each only when its setting
// is written; a number in the shortest form of at most 10 characters that reads
// back as the same float.
std::vector<std::string> ConfigFileLines(const DoorSettingsRecord& settings);

// A number as the writer writes it: the shortest text of at most the setting's
// stored length that reads back as the same float.
std::string ConfigNumberText(const SettingRule& rule, float value);

// A delay below 3 is taken as 3, by the door and by the summary that shows it.
float DelayInUse(float delay);

// The time limit 0 becomes 300; a colour outside 1 to 15 its default.
void ApplySettingDefaults(DoorSettingsRecord& settings);
// The values the door uses: ApplySettingDefaults, and a delay below 3 as 3.
void PutSettingsInUse(DoorSettingsRecord& settings);
// A setting colour as the whole colour number the console takes.
int ColourNumber(float colour);

// What the last load or save saw, so that a save can tell the sysop's changes
// from those another program made to the file meanwhile.
struct LoadedConfig {
    DoorSettingsRecord Settings;                       // the settings in memory right after it
    DoorSettingsRecord File = UnwrittenSettings();     // the file's own settings then
};

// The existence test (a missing file stays missing, an empty one is deleted),
// then the file laid over `settings` under the shared lock. `settings` is left
// as it was on a failure.
DoorResult LoadDoorSettingsFile(DoorSettingsRecord& settings, LoadedConfig& loaded, const DoorRun& run,
                                std::vector<ConfigLineNote>* notes = nullptr);

// The file laid over `settings` under the shared lock, for a look at it: no
// existence test, so nothing on disk changes, not even an empty file.
DoorResult ReadDoorSettingsFile(DoorSettingsRecord& settings, const DoorRun& run,
                                std::vector<ConfigLineNote>* notes = nullptr);

// Key S: writes, on top of the settings in the file now, those the sysop changed
// since the last load or save (where both sides changed one, the sysop's value
// wins). `settings` and `loaded` become what was written. When the file is as it
// was loaded, the bytes are exactly ConfigFileLines(settings).
struct ConfigSave {
    DoorResult Result;
    std::vector<const SettingRule*> TakenFromFile;  // changed in the file meanwhile, and kept
};
ConfigSave SaveDoorSettingsFile(DoorSettingsRecord& settings, LoadedConfig& loaded, const DoorRun& run);

// `change` gets the file's settings as they are now (over UnwrittenSettings) and
// returns false to write nothing. Only the lines of the settings it changed are
// replaced; every other line of the file stays as it was.
DoorResult UpdateDoorSettings(const std::function<bool(DoorSettingsRecord& settings)>& change,
                              const DoorRun& run);
