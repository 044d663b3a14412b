#include "viewer/viewer_reading.h"

#include <algorithm>
#include <functional>

#include "platform/files.h"
#include "viewer/text_viewer.h"
#include "viewer/viewer_held_lines.h"
#include "viewer/viewer_scan.h"

namespace {

constexpr char EndOfFileMark = 0x1A;

// Held lines still point into the buffer: they are copied before it is read into again.
bool Refill(LineReader& file) {
    OwnHeldLines();
    ++Viewer.BufferGeneration;
    return RefillLineReader(file);
}

void Take(LineReader& file, size_t bytes) {
    file.Start += bytes;
    file.Consumed += bytes;
}

// A line that runs past the end of the buffer (or ends right at it) is copied
// as it passes, a buffer at a time, however long it is. Only the last line of
// the file can end in Ctrl-Z marks that end the file, so their run is followed
// only here.
bool ReadLineAcrossBuffers(LineReader& file, ShownLine& shown) {
    std::string& text = shown.Text;
    text.clear();
    shown.Borrowed = nullptr;
    std::uint64_t length = 0;    // bytes of the line so far
    std::uint64_t marked = 0;    // where the run of Ctrl-Z at its end begins
    for (;;) {
        if (file.Start == file.End && !Refill(file)) break;
        const char* begin = file.Buffer.data() + file.Start;
        const char* end = file.Buffer.data() + file.End;
        const char* stop = FindLineEnd(begin, end);
        size_t part = static_cast<size_t>(stop - begin);
        if (text.size() < KeptLineLength) text.append(begin, std::min(part, KeptLineLength - text.size()));
        for (size_t i = part; i > 0; --i) {
            if (begin[i - 1] != EndOfFileMark) {
                marked = length + i;
                break;
            }
        }
        length += part;
        Take(file, part);
        if (stop == end) continue;
        Take(file, 1);
        if (*stop == '\r') {
            if (file.Start == file.End) Refill(file);
            if (file.Start < file.End && file.Buffer[file.Start] == '\n') Take(file, 1);
        }
        return true;
    }
    if (marked == 0) return false;  // nothing, or nothing but Ctrl-Z, after the last line end
    if (marked < text.size()) text.resize(marked);
    return true;
}

}  // namespace

bool ReadViewedLine(ShownLine& shown) {
    LineReader& file = Viewer.File;
    if (file.Descriptor < 0) return false;
    const char* begin = file.Buffer.data() + file.Start;
    const char* end = file.Buffer.data() + file.End;
    const char* stop = FindLineEnd(begin, end);
    if (end - stop < 2) return ReadLineAcrossBuffers(file, shown);
    size_t length = static_cast<size_t>(stop - begin);
    BorrowLineText(shown, begin, length);
    Take(file, length + LineEndLength(stop));
    return true;
}

size_t ReadableFrom(const char* at, size_t length) {
    const std::vector<char>& buffer = Viewer.File.Buffer;
    const char* begin = buffer.data();
    const char* end = begin + buffer.size();
    if (!std::less_equal<const char*>()(begin, at) || !std::less<const char*>()(at, end)) return length;
    return static_cast<size_t>(end - at);
}
