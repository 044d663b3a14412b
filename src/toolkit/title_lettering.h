// Large titles in block characters: the program's banner and samples of the
// door's three title fonts, colour-banded in the line colours.
#pragma once

// centre 1: the banner starts at row (ScreenRows - 3) / 2.
void DrawTitle(int centre);
// 2 EnhancedBlock, 1 EliteFont, anything else BoldItalicRaster.
void DrawFontSample(int font);
