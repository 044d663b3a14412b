/*
 * Holds the settings in memory beside a snapshot of what was loaded; loading and saving hand both
 * to the file functions. A load or save that fails ends the program with a report, so a return
 * means it succeeded.
 */
#include "config/door_settings.h"

#include "platform/files.h"
#include "platform/program_end.h"
#include "shell/shared_state.h"
#include "toolkit/screen_primitives.h"

DoorSettingsRecord DoorSettings;
LoadedConfig DoorSettingsLoaded;

namespace {

[[noreturn]] void EndWithDoorReport(const DoorResult& result) {
    EndWithReport("bvconfig: cannot " + result.Operation + " " + result.File + ": " + DoorReasonText(result));
}

}  // namespace

void LoadDoorSettings() {
    // The file is tested and announced only while ConfigKey is empty; once the configuration
    // screen has taken a key, a load goes straight to the file.
    if (Shared.ConfigKey.empty()) {
        bool has_content = false;
        const char* action = "open";
        if (int error = TestDoorFile(ConfigFileName, has_content, &action)) FailFile(action, DoorFilePath(ConfigFileName), error);
        if (has_content) ShowStatus("Reading BRIVELLE.CFG...", 10, 1);
    }
    DoorResult result = LoadDoorSettingsFile(DoorSettings, DoorSettingsLoaded, {});
    if (!result.Ok) EndWithDoorReport(result);
}

void SaveDoorSettings() {
    ConfigSave save = SaveDoorSettingsFile(DoorSettings, DoorSettingsLoaded, {});
    if (!save.Result.Ok) EndWithDoorReport(save.Result);
}

// Defaults are no edit of the sysop: the snapshot of what was loaded takes them too.
void ApplySettingDefaults() {
    ApplySettingDefaults(DoorSettings);
    ApplySettingDefaults(DoorSettingsLoaded.Settings);
}

// The caller keeps `index` within Colours.
int LineColour(int index) { return ColourNumber(DoorSettings.Colours[static_cast<size_t>(index)]); }
