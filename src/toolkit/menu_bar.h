// Menu lines whose bracketed hot keys stand out in the caller's colour.
#pragma once
#include <string_view>

void MenuBar(std::string_view text, int hot_colour, int line_end);
