// Start-up: screen set-up and measuring, the title line, the built-in data
// read behind three progress bars, the configuration load, then the main menu.
#pragma once

// Everything before the main menu; the start-up screen is left as it was drawn.
void StartUp();
// StartUp, then the main menu until the program ends.
void RunStartup();
