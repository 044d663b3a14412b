// The paging text viewer: one file in the work area, line by line, with keyword
// highlighting, four ways of advancing and a live status line on row 3.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "bvconfig_version.h"
#include "viewer/viewer_line.h"
#include "viewer/viewer_reading.h"

enum class ViewMode { Normal, Auto, Next, End };

// The status fields in the order they are refreshed.
enum StatusField { FieldLines, FieldText, FieldBlank, FieldMatches, FieldLeft, FieldRead, FieldPercent, FieldCount };

// What one field of the status line shows now: an empty field counts as 0.
struct ShownField {
    std::int64_t Value = 0;
    int Width = 0;
};

// Lines of a Next or End run not yet written to the screen: the Count lines
// before Next, in a ring with one slot more than it holds: the line being read.
// After them come the Pending lines that lie whole in the read buffer between
// PendingFrom and PendingTo, known by their place alone until they are needed.
struct HeldLines {
    std::vector<ShownLine> Lines;
    int Next = 0;
    int Count = 0;
    std::int64_t Dropped = 0;  // lines run past since the last flush that are no longer held
    std::int64_t Pending = 0;
    size_t PendingFrom = 0, PendingTo = 0;
    std::vector<size_t> Stops;  // room to find the pending lines' ends, one per slot
};

// The state of one viewing; all of it starts afresh at each call.
struct ViewerState {
    std::string FileName;
    ViewMode Mode = ViewMode::Normal;
    std::string ModeLabel;
    int PageLinesLeft = 0;
    // Whole-number counters: a 4-byte float stops counting at 16777216 lines.
    std::int64_t LinesRead = 0;
    std::int64_t TextLines = 0;
    std::int64_t BlankLines = 0;
    std::int64_t MatchCount = 0;
    ShownField Shown[FieldCount];
    std::string ShownLabel;
    bool BarDue = false;
    bool RefreshArmed = false;   // Next and End refresh the status once a second
    double LastRefresh = 0;      // ElapsedSeconds() of the last refresh
    double NextFlush = 0;        // when held lines are next written out, so the terminal can paint them
    int LinesSinceClock = 0;     // a run reads the clock only every few lines
    std::uint64_t ConsumedAtClock = 0;
    HeldLines Held;
    ViewerReading Reading;
    std::int64_t FileLength = 0; // L at the last refresh
};

extern ViewerState Viewer;

inline constexpr const char* ViewerName = "[BrivView " BV_SHOWN_VERSION "]";
// A Next or End run reads the clock after this many lines or this many bytes of
// the file, whichever comes first: often enough for the terminal's frames at any
// line rate, seldom enough that the clock costs nothing beside the lines.
inline constexpr int RunOnClockLines = 1024;
inline constexpr std::uint64_t RunOnClockBytes = 64 * 1024;

// Sets the keyword (upper case, cleaned) and its prepared search.
void SetViewerKeyword(std::string keyword);
// Shows the file, then returns with the whole screen as the scrolling region.
void ViewTextFile(std::string_view file_name);
// Rewrites the parts of the status line whose values changed.
void RefreshViewerStatus();

// Status values from L (the file's length) and P (bytes consumed plus 1).
std::int64_t KilobytesLeft(std::int64_t length, std::int64_t position);
std::int64_t KilobytesRead(std::int64_t position);
std::int64_t PercentRead(std::int64_t length, std::int64_t position);
// The length the percentage and the bar divide by: never 0, never below what was read.
std::int64_t ShownLength(std::int64_t length, std::int64_t position);
