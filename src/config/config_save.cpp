#include "config/config_save.h"

#include <string>

#include "platform/files.h"
#include "shell/door_file_status.h"
#include "shell/shared_settings.h"

namespace {

constexpr int KeptColour = 10;

// "Saved; kept from BRIVELLE.CFG, changed there meanwhile: MS TS"
std::string KeptText(const ConfigSave& save) {
    std::string text = "Saved; kept from " + DoorFilePath(ConfigFileName) + ", changed there meanwhile:";
    for (const SettingRule* rule : save.KeptFromFile) text += " " + std::string(rule->Key).substr(0, 2);
    return text;
}

}  // namespace

bool SaveConfigFromScreen() {
    bool waited = false;
    ConfigSave save = SaveDoorSettings(DoorWaitNotice(waited));
    if (!save.Result.Ok) {
        ShowDoorStatus(DoorFailureText(save.Result), DoorFailureColour);
        return false;
    }
    if (!save.KeptFromFile.empty()) {
        ShowDoorStatus(KeptText(save), KeptColour);
    } else {
        ClearDoorStatus();
    }
    return true;
}

void ReloadConfigFromScreen() {
    bool waited = false;
    DoorResult read = LoadDoorSettings(DoorWaitNotice(waited));
    if (!read.Ok) {
        ShowDoorStatus(DoorFailureText(read), DoorFailureColour);
    } else {
        ClearDoorStatus();
    }
}
