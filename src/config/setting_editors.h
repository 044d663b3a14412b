// The nine editors of the configuration screen, one per door setting. Each
// shows its help in the work area, asks on row 3 until the answer will do,
// stores it in DoorSettings and returns to the configuration screen.
#pragma once

void AccessLevelEditor();
// Ends with the whole frame redrawn in the new colours.
void ColourEditor();
void DelayEditor();
void EntranceMessageEditor();
void TitleFontEditor();
// Loops until macro number 0 is chosen.
void MacroEditor();
void TimeLimitEditor();
void TopicEditor();
void CommandLineEditor();
