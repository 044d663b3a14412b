#include "shell/shared_settings.h"

#include "shell/door_file_status.h"

DoorSettingsRecord DoorSettings;
LoadedConfig DoorSettingsLoaded;

DoorResult LoadDoorSettings(const LockWaitNotice& notice) {
    DoorResult result = LoadDoorSettingsFile(DoorSettings, DoorSettingsLoaded, notice);
    if (!result.Ok && !result.LockTimedOut) EndWithDoorFailure(result);
    return result;
}

ConfigSave SaveDoorSettings(const LockWaitNotice& notice) {
    return SaveDoorSettingsFile(DoorSettings, DoorSettingsLoaded, notice);
}

void ApplySettingDefaults() {
    ApplySettingDefaults(DoorSettings);
    ApplySettingDefaults(DoorSettingsLoaded.Settings);
}

void RaiseDelayForShow() {
    float& shown = DoorSettings.StartupDelay;
    float& loaded = DoorSettingsLoaded.Settings.StartupDelay;
    if (loaded == shown) loaded = DelayInUse(loaded);
    shown = DelayInUse(shown);
}
