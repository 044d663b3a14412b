// The paging text viewer: one file in the work area, line by line, with keyword
// highlighting, four ways of advancing and a live status line on row 3.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "bvconfig_version.h"
#include "platform/files.h"
#include "viewer/viewer_line.h"
#include "viewer/viewer_scan.h"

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

// What a Next or End run knows of the read buffer: where its lines end and
// where those that may be blank begin, a bit a byte, and where the keyword and
// such a line next lie. All of it holds for one read of the buffer.
struct LineScan {
    std::vector<std::uint64_t> Stops;
    std::vector<std::uint64_t> OddStarts;
    std::vector<std::uint32_t> Ranks;
    std::uint64_t Generation = ~std::uint64_t{0};
    size_t HitFrom = 0;  // no occurrence of the keyword in [HitFrom, HitAt)
    size_t HitAt = 0;    // an occurrence, or the buffer's End
    size_t OddFrom = 0;  // no line that may be blank begins in [OddFrom, OddAt)
    size_t OddAt = 0;    // where one begins, or the buffer's End
};

// The state of one viewing; all of it starts afresh at each call.
struct ViewerState {
    std::string FileName;
    std::string Keyword;  // upper case; empty: no search
    KeywordSearch Search; // the keyword prepared for the scan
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
    LineReader File;
    std::uint64_t BufferGeneration = 0;  // counts the reads into File's buffer
    LineScan Scan;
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
