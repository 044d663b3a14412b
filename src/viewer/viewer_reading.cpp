#include "viewer/viewer_reading.h"

#include <algorithm>
#include <string_view>

#include "platform/files.h"
#include "textscan/line_end.h"
#include "textscan/mark_counts.h"

namespace {

constexpr char EndOfFileMark = 0x1A;

// Reads the next stretch once every byte is taken, and marks it.
bool Refill(ViewerReading& reading) {
    TakeBytes(reading.File, UntakenLength(reading.File));
    reading.Data = nullptr;
    reading.Length = reading.At = 0;
    if (!RefillLineReader(reading.File)) return false;
    reading.Data = UntakenBytes(reading.File);
    reading.Length = UntakenLength(reading.File);
    MarkLines(reading.Data, reading.Length, reading.Search, LineLengthLimit, reading.Marks);
    return true;
}

void Take(ViewerReading& reading, size_t bytes) { TakeTo(reading, reading.At + bytes); }

// The first stop at or after At in the buffer, or Length.
size_t NextStop(const ViewerReading& reading) {
    const LineMarks& marks = reading.Marks;
    return FirstStop(marks.Stops.data(), marks.Ranks.data(), marks.Ranks.size() - 1, reading.At, reading.Length);
}

// A line that runs past the end of the buffer (or ends right at it) is copied
// as it passes, a buffer at a time, however long it is; its end is found by
// the marks of each buffer. Only the last line of the file can end in Ctrl-Z
// marks that end the file, so their run is followed only here.
bool ReadLineAcrossBuffers(ViewerReading& reading, ShownLine& shown) {
    std::string& text = shown.Text;
    text.clear();
    shown.Borrowed = nullptr;
    std::uint64_t length = 0;    // bytes of the line so far
    std::uint64_t marked = 0;    // where the run of Ctrl-Z at its end begins
    for (;;) {
        if (reading.At == reading.Length && !Refill(reading)) break;
        const char* begin = reading.Data + reading.At;
        size_t stop = NextStop(reading);
        size_t part = stop - reading.At;
        if (text.size() < LineLengthLimit) text.append(begin, std::min(part, LineLengthLimit - text.size()));
        for (size_t i = part; i > 0; --i) {
            if (begin[i - 1] != EndOfFileMark) {
                marked = length + i;
                break;
            }
        }
        length += part;
        Take(reading, part);
        if (stop == reading.Length) continue;
        TakeLineEnd([&] { return std::string_view(reading.Data + reading.At, reading.Length - reading.At); },
                    [&](size_t count) { Take(reading, count); }, [&] { Refill(reading); });
        return true;
    }
    if (marked == 0) return false;  // nothing, or nothing but Ctrl-Z, after the last line end
    if (marked < text.size()) text.resize(marked);
    return true;
}

}  // namespace

bool OpenReading(ViewerReading& reading, const std::string& path) {
    CloseReading(reading);
    reading.Data = nullptr;
    reading.Length = reading.At = 0;
    reading.Consumed = 0;
    if (OpenLineReader(reading.File, path, ViewerReadBuffer) != 0) return false;
    if (LineReaderFileLength(reading.File) <= 0) {
        CloseReading(reading);
        return false;
    }
    return true;
}

void CloseReading(ViewerReading& reading) {
    CloseLineReader(reading.File);
    reading.Data = nullptr;
    reading.Length = reading.At = 0;
}

bool ReadingIsOpen(const ViewerReading& reading) { return LineReaderIsOpen(reading.File); }

std::int64_t ReadFileLength(const ViewerReading& reading, std::int64_t otherwise) {
    std::int64_t length = LineReaderFileLength(reading.File);
    return length >= 0 ? length : otherwise;
}

size_t NextLineStop(const ViewerReading& reading) {
    if (reading.At >= reading.Length) return reading.Length;
    size_t stop = NextStop(reading);
    return reading.Length - stop < 2 ? reading.Length : stop;
}

bool ReadViewedLine(ViewerReading& reading, ShownLine& shown) {
    if (!ReadingIsOpen(reading)) return false;
    size_t stop = NextLineStop(reading);
    if (stop == reading.Length) return ReadLineAcrossBuffers(reading, shown);
    BorrowLineText(shown, reading.Data + reading.At, stop - reading.At);
    Take(reading, stop - reading.At + LineEndLength(reading.Data + stop));
    return true;
}
