// The nine editors of the configuration screen, one per door setting. Each
// shows its help in the work area, asks on row 3 until the answer will do,
// stores it in DoorSettings and returns to the configuration screen.
#pragma once
#include "shell/console.h"

void AccessLevelEditor(Console& console);
// Ends with the whole frame redrawn in the new colours.
void ColourEditor(Console& console);
void DelayEditor(Console& console);
void EntranceMessageEditor(Console& console);
void TitleFontEditor(Console& console);
// Loops until macro number 0 is chosen.
void MacroEditor(Console& console);
void TimeLimitEditor(Console& console);
void TopicEditor(Console& console);
void CommandLineEditor(Console& console);
