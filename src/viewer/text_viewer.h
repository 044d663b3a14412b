// The paging text viewer: one file in the work area, line by line, with keyword
// highlighting, four ways of advancing and a live status line on row 3.
#pragma once
#include <string_view>

#include "bvconfig_version.h"
#include "viewer/viewer_held_lines.h"
#include "viewer/viewer_reading.h"
#include "viewer/viewer_run.h"
#include "viewer/viewer_status.h"

inline constexpr const char* ViewerName = "[BrivView " BV_SHOWN_VERSION "]";

// One viewing's records, each changed only by its own part; all of them start
// afresh at each viewing.
struct Viewing {
    ViewerReading Reading;
    HeldLines Held;
    ViewerStatus Status;
    ViewerRun Run;
};

// Shows the file, then returns with the whole screen as the scrolling region.
void ViewTextFile(std::string_view file_name);
// The viewing under way, or the last one, for a look from outside.
const Viewing& CurrentViewing();
