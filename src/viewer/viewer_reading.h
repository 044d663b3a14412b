// The reading of the viewed file: the platform's reader, a buffer at a time,
// each buffer marked once as it is read (textscan/line_marks), so a line that
// lies whole in the buffer is found, judged and shown from there and no byte
// is searched twice.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/line_reader.h"
#include "textscan/keyword.h"
#include "textscan/line_marks.h"
#include "viewer/viewer_line.h"

// A read fills at most this much of the buffer: four times the reader's usual
// 64 kB take a quarter of the system calls (3 to 7 % of an End run), and the
// buffer and its marks still fit the core's own cache.
inline constexpr size_t ViewerReadBuffer = 256 * 1024;
static_assert(MarkSlack <= LineReaderSlack, "the marking reads past the buffered bytes");

struct ViewerReading {
    LineReader File;
    KeywordSearch Search;        // the keyword, upper case; empty: no search
    const char* Data = nullptr;  // the bytes of the last read, all of them marked
    size_t Length = 0;
    size_t At = 0;               // the first byte not taken
    std::uint64_t Consumed = 0;  // bytes taken from the file: lines and their line ends
    LineMarks Marks;
};

// Opens the file for its lines; false when it cannot be read or holds nothing.
bool OpenReading(ViewerReading& reading, const std::string& path);
void CloseReading(ViewerReading& reading);
bool ReadingIsOpen(const ViewerReading& reading);
// The file's length now, or `otherwise` when it cannot be told.
std::int64_t ReadFileLength(const ViewerReading& reading, std::int64_t otherwise);

// Where the text of the line at At stops, when it and the byte after its line
// end lie in the buffer (a CR there may begin a CR LF); else Length.
size_t NextLineStop(const ViewerReading& reading);
// Takes the bytes up to `at` (lines the caller has counted).
inline void TakeTo(ViewerReading& reading, size_t at) {
    reading.Consumed += at - reading.At;
    reading.At = at;
}

// Reads the next line into `shown`, in place (Borrowed) when NextLineStop finds
// it in the buffer, else copied into Text as it passes, reading the buffer anew:
// lines borrowed from it must have been copied before. Lines end at CR LF, LF
// or CR; only the first LineLengthLimit bytes count. A run of Ctrl-Z (the DOS
// end-of-file mark) that reaches the end of the file ends it there: the bytes
// are taken, but they are no line of their own and no part of the last one.
// False at the end of the file.
bool ReadViewedLine(ViewerReading& reading, ShownLine& shown);
