// The viewed file, read a buffer at a time: a line that lies whole in the
// buffer is judged and shown from there, so most lines are never copied.
#pragma once
#include <cstddef>

#include "viewer/viewer_line.h"

// As large as the platform's own: a larger buffer reads no faster and costs memory.
inline constexpr size_t ViewerReadBuffer = 64 * 1024;

// Reads the next line into `shown`, in place (Borrowed) when the line and the
// byte after its line end lie in the buffer, else copied into Text as it
// passes. Lines end at CR LF, LF or CR; only the first KeptLineLength bytes
// are kept. A run of Ctrl-Z (the DOS end-of-file mark) that reaches the end of
// the file ends it there: the bytes are taken, but they are no line of their
// own and no part of the last one. False at the end of the file.
bool ReadViewedLine(ShownLine& shown);

// The bytes of the line end at `stop` (a CR or an LF; the byte after it must be
// readable): 2 for a CR LF, else 1.
inline size_t LineEndLength(const char* stop) { return stop[0] == '\r' && stop[1] == '\n' ? 2 : 1; }

// How many bytes from `at` a search may read: the rest of the read buffer when
// `at` lies in it, else just the `length` bytes.
size_t ReadableFrom(const char* at, size_t length);
