/*
 * Hands the console's settings and their snapshot together to the settings file routines, with the
 * caller's lock notice added to the console's door run.
 */
#include "shell/console_settings.h"

#include "shell/door_file_status.h"

DoorResult LoadDoorSettings(Console& console, const LockWaitNotice& notice) {
    DoorResult result = LoadDoorSettingsFile(console.DoorSettings, console.DoorSettingsLoaded, WithNotice(console.Door, notice));
    if (!result.Ok && !result.LockTimedOut) EndWithDoorFailure(result);
    return result;
}

ConfigSave SaveDoorSettings(Console& console, const LockWaitNotice& notice) {
    return SaveDoorSettingsFile(console.DoorSettings, console.DoorSettingsLoaded, WithNotice(console.Door, notice));
}

void ApplySettingDefaults(Console& console) {
    ApplySettingDefaults(console.DoorSettings);
    ApplySettingDefaults(console.DoorSettingsLoaded.Settings);
}

void RaiseDelayForShow(Console& console) {
    float& shown = console.DoorSettings.StartupDelay;
    float& loaded = console.DoorSettingsLoaded.Settings.StartupDelay;
    // Compared before shown is raised; afterwards an untouched low delay would differ from the
    // snapshot and pass for an edit.
    if (loaded == shown) loaded = DelayInUse(loaded);
    shown = DelayInUse(shown);
}
