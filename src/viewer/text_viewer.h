// The paging text viewer: one file in the work area, line by line, with keyword
// highlighting, four ways of advancing and a live status line on row 3.
#pragma once
#include <string_view>

#include "bvconfig_version.h"
#include "shell/console.h"

inline constexpr const char* ViewerName = "[BrivView " BV_SHOWN_VERSION "]";

// Shows the file, then returns with the whole screen as the scrolling region.
// Nothing of the viewing outlives the call.
void ViewTextFile(const Console& console, std::string_view file_name);
