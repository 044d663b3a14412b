#include "viewer/viewer_status.h"

#include <algorithm>
#include <string>

#include "platform/clock.h"
#include "platform/text_screen.h"
#include "shell/console.h"
#include "toolkit/screen_primitives.h"

namespace {

constexpr int StatusRow = 3;
constexpr int PercentSignColumn = 61;
constexpr int BarWidth = 11;

// The column where each field's number ends, in StatusField order.
constexpr int FieldEnd[FieldCount] = {8, 17, 26, 35, 44, 54, 60};
// The cells a number may take, over its label too, up to the blank that parts it
// from the field before.
constexpr int FieldRoom[FieldCount] = {8, 8, 8, 8, 8, 8, 4};

void PrintTemplateCell(int column) {
    Locate(StatusRow, column);
    ColourText(std::string_view(StatusTemplate).substr(static_cast<size_t>(column - 1), 1), 11, 15, 9, 8, 0);
}

// A narrower value would leave digits of the last one standing: the template
// comes back where the old number stood.
void WriteField(ShownField& shown, StatusField field, std::int64_t value) {
    std::string digits = StatusNumberText(value, FieldRoom[field]);
    int end = FieldEnd[field];
    int width = static_cast<int>(digits.size());
    int start = std::max(end - width + 1, 1);
    for (int column = std::max(end - shown.Width + 1, 1); column < start; ++column) PrintTemplateCell(column);
    Locate(StatusRow, start);
    SetForeground(15);
    PrintText(digits);
    shown.Value = value;
    shown.Width = width;
}

// L from the open file, so a log that grows or shrinks while it is shown stays right.
std::int64_t CurrentLength(ViewerStatus& status, const ViewerReading& reading) {
    status.FileLength = ReadFileLength(reading, status.FileLength);
    return status.FileLength;
}

}  // namespace

std::string StatusNumberText(std::int64_t value, int room) {
    std::string text = std::to_string(value);
    const struct {
        std::int64_t Scale;
        char Unit;
    } units[] = {{1000000, 'M'}, {1000000000, 'G'}, {1000000000000, 'T'}, {1000000000000000, 'P'},
                 {1000000000000000000, 'E'}};
    for (const auto& unit : units) {
        if (static_cast<int>(text.size()) <= room || value / unit.Scale == 0) break;
        text = std::to_string(value / unit.Scale) + unit.Unit;
    }
    return text;
}

std::int64_t KilobytesLeft(std::int64_t length, std::int64_t position) {
    return length > position ? (length - position) / 1024 : 0;
}

std::int64_t KilobytesRead(std::int64_t position) { return position / 1024; }

// A file that shrank under the reader counts as long as what was read, so a
// truncated log shows about 100 % and an emptied one never divides by zero.
std::int64_t ShownLength(std::int64_t length, std::int64_t position) {
    return std::max({length, position - 1, std::int64_t{1}});
}

std::int64_t PercentRead(std::int64_t length, std::int64_t position) {
    std::int64_t total = ShownLength(length, position);
    return position / total * 100 + position % total * 100 / total;
}

void StartStatus(ViewerStatus& status, const ViewerReading& reading) {
    status = ViewerStatus{};
    status.FileLength = ReadFileLength(reading, 0);
}

void DrawStatusTemplate(const Console& console) {
    Locate(StatusRow, 1);
    ClearToColumn(RightEdge(console));
    ColourText(StatusTemplate, 11, 15, 9, 8, 0);
    ProgressBar(10, 10, BarWidth, 8, 8, 8, 0);
}

void RefreshViewerStatus(ViewerStatus& status, const LineCounts& counts, const ViewerReading& reading,
                         std::string_view label) {
    int row = CursorRow();
    std::int64_t length = CurrentLength(status, reading);
    std::int64_t position = static_cast<std::int64_t>(reading.Consumed) + 1;
    const std::int64_t values[FieldCount] = {
        counts.Lines,  counts.Text, counts.Blank, counts.Matches, KilobytesLeft(length, position),
        KilobytesRead(position), PercentRead(length, position)};
    for (int f = 0; f < FieldCount; ++f) {
        StatusField field = static_cast<StatusField>(f);
        if (values[f] == status.Shown[f].Value) continue;
        WriteField(status.Shown[f], field, values[f]);
        if (field == FieldPercent) {
            Locate(StatusRow, PercentSignColumn);
            PrintText("%");
            status.BarDue = true;
        }
    }
    if (status.BarDue) {
        status.BarDue = false;
        Locate(StatusRow, BarColumn);
        ProgressBar(static_cast<double>(position), static_cast<double>(ShownLength(length, position)), BarWidth, 15,
                    11, 8, 0);
    }
    if (label != status.ShownLabel) {
        Locate(StatusRow, LabelColumn);
        SetForeground(13);
        PrintText(label);
        ClearToColumn(80);
        status.ShownLabel = std::string(label);
    }
    status.LastRefresh = ElapsedSeconds();
    Locate(row, 1);
}
