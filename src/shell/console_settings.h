// Loading and saving the door settings every screen reads (the console's
// DoorSettings, with what their last load or save saw).
#pragma once
#include "door/config_file.h"
#include "door/door_settings_record.h"
#include "door/number_text.h"
#include "shell/console.h"

// Lays BRIVELLE.CFG over DoorSettings (a missing file leaves them, an empty one
// is deleted). A file that cannot be read ends the program with its report; a
// lock held past the wait comes back, nothing changed.
DoorResult LoadDoorSettings(Console& console, const LockWaitNotice& notice = {});
// S: the sysop's changes written on top of the file as it is now. Nothing ends
// and nothing is lost on a failure: DoorSettings keeps every edit.
ConfigSave SaveDoorSettings(Console& console, const LockWaitNotice& notice = {});
// The time limit and colour defaults, in DoorSettings and in the snapshot (a
// default is no edit of the sysop's).
void ApplySettingDefaults(Console& console);
// The summary's raise of a delay below 3, in DoorSettings and, unless the sysop
// changed the delay, in the snapshot: the raise is no edit, so S keeps a delay
// another program wrote meanwhile.
void RaiseDelayForShow(Console& console);
