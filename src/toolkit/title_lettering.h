// Large titles in block characters: the program's banner and samples of the
// door's three title fonts, colour-banded in the line colours.
#pragma once
#include <array>

// The console colours of the door's line colours 1 to 4 (entry 0 unused),
// taken at drawing time, so a colour just edited shows at once.
using TitleLineColours = std::array<int, 5>;

// centre 1: the banner starts at row (screen_rows - 3) / 2.
void DrawTitle(int centre, int screen_rows, const TitleLineColours& colours);
// 2 EnhancedBlock, 1 EliteFont, anything else BoldItalicRaster.
void DrawFontSample(int font, const TitleLineColours& colours);
