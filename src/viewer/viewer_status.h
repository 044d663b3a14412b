// The viewer's status line on row 3: the dotted template, the counters, how much
// of the file is read, the bar and the mode label.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "shell/console.h"
#include "viewer/viewer_line.h"
#include "viewer/viewer_reading.h"

// Columns 1-63 of row 3; each dot is character 249.
inline constexpr const char* StatusTemplate =
    "T:\xF9\xF9\xF9\xF9\xF9\xF9 R:\xF9\xF9\xF9\xF9\xF9\xF9 B:\xF9\xF9\xF9\xF9\xF9\xF9 M:\xF9\xF9\xF9\xF9\xF9\xF9 "
    "BL:\xF9\xF9\xF9\xF9\xF9k BR:\xF9\xF9\xF9\xF9\xF9k [\xF9\xF9\xF9\xF9] ";

inline constexpr int BarColumn = 64;
inline constexpr int LabelColumn = 75;

// The status fields in the order they are refreshed.
enum StatusField { FieldLines, FieldText, FieldBlank, FieldMatches, FieldLeft, FieldRead, FieldPercent, FieldCount };

// What one field of the status line shows now: an empty field counts as 0.
struct ShownField {
    std::int64_t Value = 0;
    int Width = 0;
};

// What the status line shows, so a refresh writes only what changed.
struct ViewerStatus {
    ShownField Shown[FieldCount];
    std::string ShownLabel;
    bool BarDue = false;
    double LastRefresh = 0;       // ElapsedSeconds() of the last refresh
    std::int64_t FileLength = 0;  // L at the last refresh
};

// A fresh status for the file `reading` has just opened.
void StartStatus(ViewerStatus& status, const ViewerReading& reading);
// Row 3 blanked, the template and an empty dark bar; the cursor ends behind the bar.
void DrawStatusTemplate(const Console& console);
// Rewrites the parts of the status line whose values changed: the counters,
// the file as far as `reading` has taken it, and the mode's label. The cursor
// goes back to the start of its row.
void RefreshViewerStatus(ViewerStatus& status, const LineCounts& counts, const ViewerReading& reading,
                         std::string_view label);

// A field's value as it is shown in `room` cells: its digits, or, when they are
// more, shortened to whole millions (100000001 as 100M), thousands of millions
// (G), and so on, so that a count never runs into the field before it.
std::string StatusNumberText(std::int64_t value, int room);

// Status values from L (the file's length) and P (bytes consumed plus 1).
std::int64_t KilobytesLeft(std::int64_t length, std::int64_t position);
std::int64_t KilobytesRead(std::int64_t position);
std::int64_t PercentRead(std::int64_t length, std::int64_t position);
// The length the percentage and the bar divide by: never 0, never below what was read.
std::int64_t ShownLength(std::int64_t length, std::int64_t position);
