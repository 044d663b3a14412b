// Test hooks and references of the text scan; only tests (and the scan's bench) include this.
#pragma once
#include <cstddef>

#include "textscan/keyword.h"
#include "textscan/line_marks.h"

// Steps of at most this many bytes, as far as the machine has them, so a test
// can try every form; 64 gives back the machine's widest.
void LimitScanWidth(int bytes);

// MarkLines in the plain form, one byte at a time: the reference the tests hold the fast ones to.
void MarkLinesPortable(const char* data, size_t length, const KeywordSearch& keyword, size_t longest,
                       LineMarks& marks);
