// The program-wide door settings and their load and save from the screens.
#pragma once
#include "door/config_file.h"
#include "door/door_settings_record.h"
#include "door/number_text.h"

extern DoorSettingsRecord DoorSettings;
// What the last load or save saw.
extern LoadedConfig DoorSettingsLoaded;

void LoadDoorSettings();
void SaveDoorSettings();
void ApplySettingDefaults();
// Colours[index] of DoorSettings as a console colour.
int LineColour(int index);
