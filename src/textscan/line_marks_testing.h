// The reference the tests hold the fast marking to; only tests include this.
#pragma once
#include <cstddef>

struct KeywordSearch;
struct LineMarks;

// MarkLines in the plain form, one byte at a time.
void MarkLinesPortable(const char* data, size_t length, const KeywordSearch& keyword, size_t longest,
                       LineMarks& marks);
