// The configuration screen's look at BRIVELLE.CFG while it waits for a key:
// when another program (a script, another console) changed the file, the status
// row says so and names the settings where few. Nothing in memory changes by
// itself: S writes the sysop's changes on top of the file, L loads it.
#pragma once
#include <string>
#include <vector>

#include "door/settings_table.h"
#include "shell/console.h"

// The next look reads the file whatever its stamp (the screen was drawn afresh).
void ForgetConfigFilePoll(Console& console);
// The status row is another text's now: a look that finds the file as loaded leaves it.
void ConfigFileNoticeCovered(Console& console);
// At the menu's idle tick: reads the file only when its stamp changed.
void PollConfigFile(Console& console);
// "BRIVELLE.CFG changed on disk: MS TS; S keeps your changes on top of it, L
// loads it", the keys left out when they do not fit the status row.
std::string ChangedOnDiskText(const Console& console, const std::vector<const SettingRule*>& changed);
