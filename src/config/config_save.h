// Keys S and L of the configuration screen: the save and the reload, with what
// the status line says about them.
#pragma once
#include "shell/console.h"

// True once saved. A save that cannot be made (no lock in time, no space, no
// right to write, a read-only file system) names the file and the reason on the
// status line and returns false: the screen stays with every edit.
bool SaveConfigFromScreen(Console& console);
// Lays the file over the settings in memory; a lock held past the wait changes
// nothing and says so.
void ReloadConfigFromScreen(Console& console);
