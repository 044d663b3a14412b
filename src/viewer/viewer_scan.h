// The searches of the bytes the viewer reads, done in place over the read
// buffer: where lines end, and where the keyword lies with letters of either
// case. Sixteen bytes at a time where the machine has SSE2, thirty-two where it
// has AVX2, sixty-four where it has AVX-512BW; byte by byte elsewhere.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The first CR or LF in [begin, end), or end. Reads nothing outside.
const char* FindLineEnd(const char* begin, const char* end);

// Two bits per byte of data[from, to), in words of 64 from data (bit b of word
// w is byte 64 w + b); bits before `from` in its word and bits at `to` and after
// are clear, words before the one holding `from` are left as they are. Both
// arrays have room for (to + 63) / 64 words. A line begins at `from`.
//  - `stops`: where the text of a line ends: at a CR, and at an LF that does not
//    follow a CR of the same bytes;
//  - `odd_starts`: where a line begins that may be blank: at a byte no higher
//    than a space (its own line end among them). A line that begins anywhere
//    else holds text.
// And `ranks`, with room for one word more: for each word w from the one holding
// `from` to the one after the last, the stops in [from, 64 w), so that stops
// are counted without a walk over the words between.
// False when no line may be blank.
bool MarkLines(const char* data, size_t from, size_t to, std::uint64_t* stops, std::uint64_t* odd_starts,
               std::uint32_t* ranks);

// The first set bit of `bits` (as MarkLines leaves them) in [from, to), or `to`.
size_t FirstMark(const std::uint64_t* bits, size_t from, size_t to);
// Up to `most` set bits of `bits` in [from, to), to > from, the last first,
// into `marks`; how many there were.
size_t LastMarks(const std::uint64_t* bits, size_t from, size_t to, size_t most, size_t* marks);
// The stops before `at` in what MarkLines marked (`at` up to its `to`), by rank.
size_t MarksBefore(const std::uint64_t* stops, const std::uint32_t* ranks, size_t at);
// How many stops (as MarkLines leaves them, with their ranks) lie in [from, to),
// to > from, counting up to `most`; `last` is then where the last of those
// counted lies. With fewer than `most` no word between is looked at; with more,
// a word at a time, so the count costs no guess per line.
int CountMarks(const std::uint64_t* stops, const std::uint32_t* ranks, size_t from, size_t to, int most,
               size_t& last);

// The keyword (upper case, as typed and cleaned) prepared for the search.
struct KeywordSearch {
    std::string Text;
    // A byte matches a keyword character c when (byte | Fold) == (c | Fold):
    // Fold is 0x20 for a letter, so both cases match, and 0 for anything else.
    unsigned char FirstFold = 0, FirstWant = 0, LastFold = 0, LastWant = 0;
    // The second character too, for a keyword of three or more (else the first):
    // three tests at once leave few places to compare in full.
    unsigned char SecondFold = 0, SecondWant = 0;
};

KeywordSearch PrepareKeywordSearch(std::string_view keyword);

// Where the keyword, with ASCII letters of the bytes upper-cased, first lies
// whole in [begin, end), or end. Reads nothing at or past `limit` (>= end):
// bytes up to there may be read however little of them is searched.
const char* FindKeyword(const KeywordSearch& search, const char* begin, const char* end, const char* limit);

// The searches take steps of at most this many bytes (64: AVX-512BW, 32: AVX2,
// 16: SSE2), as far as the machine has them, so a test can try every form; at
// the start they take the widest the machine has.
void LimitScanWidth(int bytes);

// The plain forms, one byte at a time: the reference the tests hold the fast ones to.
const char* FindLineEndPortable(const char* begin, const char* end);
void MarkLinesPortable(const char* data, size_t from, size_t to, std::uint64_t* stops, std::uint64_t* odd_starts,
                       std::uint32_t* ranks);
const char* FindKeywordPortable(const KeywordSearch& search, const char* begin, const char* end);
