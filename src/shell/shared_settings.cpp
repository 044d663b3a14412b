/*
 * Binds the settings functions to the one pair of records the shell keeps, the values in use and
 * the snapshot beside them.
 */
#include "shell/shared_settings.h"

#include "shell/door_file_status.h"
#include "shell/shared_state.h"

DoorResult LoadDoorSettings(const LockWaitNotice& notice) {
    DoorResult result = LoadDoorSettingsFile(Shared.DoorSettings, Shared.DoorSettingsLoaded, notice);
    if (!result.Ok && !result.LockTimedOut) EndWithDoorFailure(result);
    return result;
}

ConfigSave SaveDoorSettings(const LockWaitNotice& notice) {
    return SaveDoorSettingsFile(Shared.DoorSettings, Shared.DoorSettingsLoaded, notice);
}

void ApplySettingDefaults() {
    ApplySettingDefaults(Shared.DoorSettings);
    ApplySettingDefaults(Shared.DoorSettingsLoaded.Settings);
}

void RaiseDelayForShow() {
    float& shown = Shared.DoorSettings.StartupDelay;
    float& loaded = Shared.DoorSettingsLoaded.Settings.StartupDelay;
    // This comes before shown is raised: an untouched 1 and 1 both become 3, while an edit from 1
    // to 2 leaves the snapshot at 1.
    if (loaded == shown) loaded = DelayInUse(loaded);
    shown = DelayInUse(shown);
}
