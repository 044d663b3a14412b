// Start-up: screen set-up and measuring, the title line, the built-in data
// read behind three progress bars, the configuration load, then the main menu.
#pragma once

void RunStartup();
