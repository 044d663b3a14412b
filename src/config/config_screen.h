// The configuration screen: a summary of every door setting with a hot key to
// each setting's editor, and reload, save and return.
#pragma once
#include "shell/console.h"

void ConfigScreen(Console& console);
