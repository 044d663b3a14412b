// The search keyword (upper case, as typed and cleaned) and where it lies in
// text, with ASCII letters of either case: sixteen bytes at a time with SSE2,
// thirty-two with AVX2, sixty-four with AVX-512BW (textscan/scan_width).
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

// The marking compares this many of a keyword's characters in its vector
// steps; the rest of a longer one is compared where those match. Four begin
// few words of a text, and each more costs every word of it.
inline constexpr int MarkedKeywordCharacters = 4;

struct KeywordSearch {
    std::string Text;
    // A byte matches a keyword character c when (byte | Fold) == (c | Fold):
    // Fold is 0x20 for a letter, so both cases match, and 0 for anything else.
    unsigned char FirstFold = 0, FirstWant = 0, LastFold = 0, LastWant = 0;
    // The second character too, for a keyword of three or more (else the first):
    // three tests at once leave few places to compare in full.
    unsigned char SecondFold = 0, SecondWant = 0;
    // Every character's fold and wanted byte, the first MarkedKeywordCharacters of them.
    unsigned char Fold[MarkedKeywordCharacters] = {}, Want[MarkedKeywordCharacters] = {};
    int Marked = 0;
    // A space in the keyword: where occurrences are counted and shown, a form
    // feed or an escape counts as a space too (both are shown as one).
    bool HasBlank = false;
    // Two occurrences can overlap (the keyword begins as it ends, as "ANA"):
    // occurrences are then taken left to right, each after the last one's end.
    bool Overlaps = false;
};

KeywordSearch PrepareKeywordSearch(std::string_view keyword);

// Where the keyword first lies whole in [begin, end), or end. Reads nothing at
// or past `limit` (>= end): bytes up to there may be read however little of
// them is searched.
const char* FindKeyword(const KeywordSearch& search, const char* begin, const char* end, const char* limit);
// The plain form, one byte at a time: the reference the tests hold the fast ones to.
const char* FindKeywordPortable(const KeywordSearch& search, const char* begin, const char* end);

// The next occurrence as occurrences are counted and shown: as FindKeyword,
// but a form feed or an escape matches a space of the keyword.
const char* FindOccurrence(const KeywordSearch& search, const char* begin, const char* end, const char* limit);
// The occurrences in [begin, end) taken left to right, never overlapping.
long long CountOccurrences(const KeywordSearch& search, const char* begin, const char* end, const char* limit);

// True when byte `c` matches keyword character `k` (upper case) for FindKeyword.
inline bool KeywordByteMatches(unsigned char c, unsigned char k) {
    return (c >= 'a' && c <= 'z' ? static_cast<unsigned char>(c - 32) : c) == k;
}
