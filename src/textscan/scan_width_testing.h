// The searches in a form narrower than the machine's widest, so a test (or the
// scan's bench) can try every form; only they, and the searches that define
// these, include this.
#pragma once
#include <cstddef>

struct KeywordSearch;
struct LineMarks;

// Steps of at most `width` bytes (64, 32 or 16), as far as the machine has them.
void MarkLinesOfWidth(int width, const char* data, size_t length, const KeywordSearch& keyword, size_t longest,
                      LineMarks& marks);
const char* FindKeywordOfWidth(int width, const KeywordSearch& search, const char* begin, const char* end,
                               const char* limit);
