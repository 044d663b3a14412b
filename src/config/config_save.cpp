/*
 * Runs the screen's save and reload and puts the outcome on the status row. One text wins by rank:
 * a failure, then a note on the result, then, for a save, the keys kept from the file. With none
 * of these the row is cleared.
 */
#include "config/config_save.h"

#include <string>

#include "platform/files.h"
#include "shell/door_file_status.h"
#include "shell/console_settings.h"

namespace {

constexpr int TakenFromFileColour = 10;

// "Saved; kept from BRIVELLE.CFG, changed there meanwhile: MS TS"; when the
// keys do not all fit the row, as many as fit and "and N more".
std::string TakenFromFileText(Console& console, const ConfigSave& save) {
    const std::string head = "Saved; kept from " + DoorFilePath(ConfigFileName) + ", changed there meanwhile:";
    const size_t room = static_cast<size_t>(DoorStatusRoom(console));
    const size_t taken = save.TakenFromFile.size();
    // Each round names one key fewer: five keys with room for three end in "and 2 more". At zero
    // names the text is returned whatever its length, which also stops the unsigned counter before
    // it wraps.
    for (size_t named = taken;; --named) {
        std::string text = head;
        for (size_t i = 0; i < named; ++i) text += " " + std::string(save.TakenFromFile[i]->Key).substr(0, 2);
        if (named < taken) text += " and " + std::to_string(taken - named) + " more";
        if (text.size() <= room || named == 0) return text;
    }
}

}  // namespace

bool SaveConfigFromScreen(Console& console) {
    bool waited = false;
    ConfigSave save = SaveDoorSettings(console, DoorWaitNotice(console, waited));
    if (!save.Result.Ok) {
        ShowDoorStatus(console, DoorFailureText(save.Result), DoorFailureColour);
        return false;
    }
    // The save is done by now, so a note replaces the kept-keys text but the result stays true.
    if (ShowDoorNote(console, save.Result)) return true;
    if (!save.TakenFromFile.empty()) {
        ShowDoorStatus(console, TakenFromFileText(console, save), TakenFromFileColour);
    } else {
        ClearDoorStatus(console);
    }
    return true;
}

void ReloadConfigFromScreen(Console& console) {
    bool waited = false;
    DoorResult read = LoadDoorSettings(console, DoorWaitNotice(console, waited));
    if (!read.Ok) {
        ShowDoorStatus(console, DoorFailureText(read), DoorFailureColour);
    } else if (!ShowDoorNote(console, read)) {
        ClearDoorStatus(console);
    }
}
