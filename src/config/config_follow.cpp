#include "config/config_follow.h"

#include "door/door_file_stamp.h"
#include "platform/change_watch.h"
#include "platform/files.h"
#include "shell/door_file_status.h"
#include "shell/shared_settings.h"
#include "shell/shared_state.h"

namespace {

constexpr int NoticeColour = 14;

struct ConfigFileLook {
    DoorFileStamp Seen;            // the file at the last look that read it
    bool Read = false;             // OnDisk holds what that look read
    DoorSettingsRecord OnDisk;
    bool NoticeShown = false;      // the status row holds our notice
};

ConfigFileLook Look;

bool SameSettings(const DoorSettingsRecord& a, const DoorSettingsRecord& b) {
    for (const SettingRule& rule : SettingsTable())
        if (!SameSettingValue(rule, a, b)) return false;
    return true;
}

// The settings whose value in the file differs from what the last load or save saw there.
std::vector<const SettingRule*> ChangedOnDisk(const DoorSettingsRecord& on_disk) {
    std::vector<const SettingRule*> changed;
    for (const SettingRule& rule : SettingsTable())
        if (!SameSettingValue(rule, on_disk, Shared.DoorSettingsLoaded.File)) changed.push_back(&rule);
    return changed;
}

}  // namespace

void ForgetConfigFileLook() { Look = ConfigFileLook{}; }

void ConfigFileNoticeCovered() { Look.NoticeShown = false; }

std::string ChangedOnDiskText(const std::vector<const SettingRule*>& changed) {
    const std::string head = DoorFilePath(ConfigFileName) + " changed on disk: ";
    std::string keys;
    for (const SettingRule* rule : changed) keys += (keys.empty() ? "" : " ") + std::string(rule->Key).substr(0, 2);
    const size_t room = static_cast<size_t>(DoorStatusRoom());
    for (const char* tail : {"; S keeps your changes on top of it, L loads it", "; S keeps your changes on top, L loads it"}) {
        std::string text = head + keys + tail;
        if (text.size() <= room) return text;
    }
    return head + "S keeps your changes on top of it, L loads it";
}

void LookAtConfigFile() {
    DoorFileStamp now = StampDoorFile(ConfigFileName);
    WatchChangesOf(now.Path);
    if (now == Look.Seen || DoorFileBeingChanged(ConfigFileName)) return;
    DoorSettingsRecord on_disk = UnwrittenSettings();
    // Read only: an empty file stays, and a failure is tried again at the next look.
    if (!ReadDoorSettingsFile(on_disk, {}).Ok) return;
    Look.Seen = now;
    // Only news is told: a file written back as it was (a save that failed and
    // put the old content back) leaves the status row to what stands there.
    if (Look.Read && SameSettings(on_disk, Look.OnDisk)) return;
    Look.Read = true;
    Look.OnDisk = on_disk;
    std::vector<const SettingRule*> changed = ChangedOnDisk(on_disk);
    if (!changed.empty()) {
        ShowDoorStatus(ChangedOnDiskText(changed), NoticeColour);
        Look.NoticeShown = true;
    } else if (Look.NoticeShown) {
        ClearDoorStatus();  // changed back
        Look.NoticeShown = false;
    }
}
