// The line-end rule of the files the program reads: a line ends at CR LF, LF or CR.
#pragma once
#include <cstddef>

// The first CR or LF in [begin, end), or end. Reads nothing outside.
const char* FindLineEnd(const char* begin, const char* end);
// The plain form, one byte at a time: the reference the tests hold the fast one to.
const char* FindLineEndPortable(const char* begin, const char* end);

// The bytes of the line end at `stop` (a CR or an LF; the byte after it must be
// readable): 2 for a CR LF, else 1.
inline size_t LineEndLength(const char* stop) { return stop[0] == '\r' && stop[1] == '\n' ? 2 : 1; }
