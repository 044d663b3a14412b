// The screen model in the golden format: the rows as UTF-8 text, then a
// foreground and a background layer of one colour digit per cell.
#pragma once
#include <string>

std::string ScreenAsGoldenText();
