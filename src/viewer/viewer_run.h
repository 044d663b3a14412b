// The line loop of the viewer: each line read, judged, shown or buffered, then at
// most one key and the page end, until the end of the file or Esc.
#pragma once
#include <cstdint>

#include "viewer/viewer_buffered_lines.h"
#include "viewer/viewer_line.h"
#include "viewer/viewer_modes.h"
#include "viewer/viewer_reading.h"
#include "viewer/viewer_status.h"

// A Next or End run reads the clock after this many lines or this many bytes of
// the file, whichever comes first: often enough for the terminal's frames at any
// line rate, seldom enough that the clock costs nothing beside the lines.
inline constexpr int RunOnClockLines = 4096;
inline constexpr std::uint64_t RunOnClockBytes = 64 * 1024;

// How far the viewing has come: the pace, the counters and the run's clock.
struct ViewerRun {
    ViewerPace Pace;
    LineCounts Counts;
    double NextFlush = 0;      // when buffered lines are next written out, so the terminal can paint them
    int LinesSinceClock = 0;   // a run reads the clock only every few lines
    std::uint64_t ConsumedAtClock = 0;
};

// Shows the lines of `reading` from where it stands, holding those of a Next
// or End run in `buffered` (started on the same reading) and keeping `status` up.
void ShowLines(const Console& console, ViewerRun& run, ViewerReading& reading, BufferedLines& buffered, ViewerStatus& status);
