#include "config/config_follow.h"

#include "door/door_file_stamp.h"
#include "platform/change_watch.h"
#include "platform/files.h"
#include "shell/door_file_status.h"
#include "shell/console.h"
#include "shell/console_settings.h"

namespace {

constexpr int NoticeColour = 14;

bool SameSettings(const DoorSettingsRecord& a, const DoorSettingsRecord& b) {
    for (const SettingRule& rule : SettingsTable())
        if (!SameSettingValue(rule, a, b)) return false;
    return true;
}

// The settings whose value in the file differs from what the last load or save saw there.
std::vector<const SettingRule*> ChangedOnDisk(const Console& console, const DoorSettingsRecord& on_disk) {
    std::vector<const SettingRule*> changed;
    for (const SettingRule& rule : SettingsTable())
        if (!SameSettingValue(rule, on_disk, console.DoorSettingsLoaded.File)) changed.push_back(&rule);
    return changed;
}

}  // namespace

void ForgetConfigFilePoll(Console& console) { console.ConfigFollow = ConfigFileFollowState{}; }

void ConfigFileNoticeCovered(Console& console) { console.ConfigFollow.NoticeShown = false; }

std::string ChangedOnDiskText(const Console& console, const std::vector<const SettingRule*>& changed) {
    const std::string head = DoorFilePath(ConfigFileName) + " changed on disk: ";
    std::string keys;
    for (const SettingRule* rule : changed) keys += (keys.empty() ? "" : " ") + std::string(rule->Key).substr(0, 2);
    const size_t room = static_cast<size_t>(DoorStatusRoom(console));
    for (const char* tail : {"; S keeps your changes on top of it, L loads it", "; S keeps your changes on top, L loads it"}) {
        std::string text = head + keys + tail;
        if (text.size() <= room) return text;
    }
    return head + "S keeps your changes on top of it, L loads it";
}

void PollConfigFile(Console& console) {
    ConfigFileFollowState& follow = console.ConfigFollow;
    DoorFileStamp now = StampDoorFile(ConfigFileName);
    WatchChangesOf(console.Watch, now.Path);
    if (now == follow.Seen || DoorFileBeingChanged(ConfigFileName)) return;
    DoorSettingsRecord on_disk = UnwrittenSettings();
    // Read only: an empty file stays, and a failure is retried at the next poll.
    if (!ReadDoorSettingsFile(on_disk, console.Door).Ok) return;
    follow.Seen = now;
    // Only news is told: a file written back as it was (a save that failed and
    // put the old content back) leaves the status row to what stands there.
    if (follow.Read && SameSettings(on_disk, follow.OnDisk)) return;
    follow.Read = true;
    follow.OnDisk = on_disk;
    std::vector<const SettingRule*> changed = ChangedOnDisk(console, on_disk);
    if (!changed.empty()) {
        ShowDoorStatus(console, ChangedOnDiskText(console, changed), NoticeColour);
        follow.NoticeShown = true;
    } else if (follow.NoticeShown) {
        ClearDoorStatus(console);  // changed back
        follow.NoticeShown = false;
    }
}
