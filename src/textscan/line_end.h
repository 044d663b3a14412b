// The line-end rule of the files the program reads: a line ends at CR LF, LF or CR.
#pragma once
#include <cstddef>
#include <string_view>

inline constexpr char CarriageReturn = '\r';
inline constexpr char LineFeed = '\n';

inline bool IsLineEnd(char c) { return c == CarriageReturn || c == LineFeed; }

// The first CR or LF in [begin, end), or end. Reads nothing outside.
const char* FindLineEnd(const char* begin, const char* end);
// The plain form, one byte at a time: the reference the tests hold the fast one to.
const char* FindLineEndPortable(const char* begin, const char* end);

// The bytes of the line end at `stop` (a CR or an LF; the byte after it must be
// readable): 2 for a CR LF, else 1.
inline size_t LineEndLength(const char* stop) { return stop[0] == CarriageReturn && stop[1] == LineFeed ? 2 : 1; }

// Takes the line end that opens a buffer's untaken bytes (a CR or an LF),
// where the LF of a CR LF may open the next buffer: `untaken()` gives the
// untaken bytes, `take(n)` takes n of them, `refill()` reads the next buffer
// once all are taken (nothing at the end of the text).
template <class Untaken, class Take, class Refill>
void TakeLineEnd(Untaken untaken, Take take, Refill refill) {
    const bool cr = untaken()[0] == CarriageReturn;
    take(1);
    if (!cr) return;
    if (untaken().empty()) refill();
    const std::string_view next = untaken();
    if (!next.empty() && next[0] == LineFeed) take(1);
}
