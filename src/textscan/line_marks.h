// The lines of a stretch of text, marked in one pass, a bit a byte in words of
// 64 (bit b of word w is byte 64 w + b): where each line's text stops, which
// lines are blank and where the keyword begins, within the limit a reader sets
// to a line (its first `longest` bytes). With them a reader takes many lines at
// once: counts them, their blank ones and the keyword's occurrences, without
// looking at a line.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "textscan/keyword.h"

// The marking reads up to this many bytes past the stretch (what they hold does
// not matter): the buffer must have them.
inline constexpr size_t MarkSlack = 128;

struct LineMarks {
    // Where a line's text ends: at a CR, and at an LF that does not follow a CR.
    std::vector<std::uint64_t> Stops;
    // At the stop of every line that is empty or whose bytes within the limit are all spaces.
    std::vector<std::uint64_t> Blanks;
    // Where the keyword begins, lying whole in its line's bytes within the limit (the
    // bytes after the last line end count as a line); none without a keyword.
    std::vector<std::uint64_t> Hits;
    // For each word, the stops before it; one more than there are words.
    std::vector<std::uint32_t> Ranks;
    size_t Length = 0;    // bytes marked
    bool AnyHit = false;  // some hit is marked: without, the hits need no count
};

// Marks data[0, length) (a line begins at 0; a line end at length - 1 may lack
// its LF). `longest` is at least 64.
void MarkLines(const char* data, size_t length, const KeywordSearch& keyword, size_t longest, LineMarks& marks);
