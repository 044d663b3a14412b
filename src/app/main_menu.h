// The main menu: frame, menu bar, title banner, and the dispatch to the screens.
#pragma once
#include "shell/console.h"

// Draws the frame and runs the menu until the program ends.
void MainMenu(Console& console);
