// Start-up: screen set-up and measuring, the title line, the built-in data
// read behind three progress bars, the configuration load, then the main menu.
#pragma once
#include "shell/console.h"

// Everything before the main menu; the start-up screen is left as it was drawn.
void StartUp(Console& console);
// StartUp, then the main menu until the program ends.
void RunStartup(Console& console);
// The same on the run's console record, made here with the door settings
// the command line gave.
void RunStartup(const DoorRun& door);
