// The vector forms of the marking (textscan/line_marks_vector.cpp): every word
// of a stretch, the byte classes a vector at a time. Only the marking includes this.
#pragma once
#include <cstddef>

#include "textscan/keyword.h"

struct MarkRun;

void MarkWordsSse2(const char* data, size_t words, const KeywordSearch& keyword, MarkRun& run);
void MarkWordsAvx2(const char* data, size_t words, const KeywordSearch& keyword, MarkRun& run);
void MarkWordsAvx512(const char* data, size_t words, const KeywordSearch& keyword, MarkRun& run);
