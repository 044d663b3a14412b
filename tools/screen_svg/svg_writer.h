// A screen as an SVG picture: 80 columns of monospace cells in the VGA
// palette, blinking text shown steady.
#pragma once
#include <ostream>
#include <string>

#include "screen_file.h"

void WriteScreenSvg(const ScreenFile& screen, const std::string& title, std::ostream& out);
