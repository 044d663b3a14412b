// Counting and finding the bits of LineMarks: as many lines as a reader takes at
// once, a word at a time or by the ranks, with the machine's POPCNT where it has
// it (chosen at start, as the vector forms are).
#pragma once
#include <cstddef>
#include <cstdint>

// The first set bit of `bits` in [from, to), or `to`.
size_t FirstMark(const std::uint64_t* bits, size_t from, size_t to);
// The first stop in [from, to), or `to`, `to` up to the marked length: when
// the ranks of the `words` words marked show none from `from` on, no word is
// looked at (a line longer than the stretch costs nothing to look for).
size_t FirstStop(const std::uint64_t* stops, const std::uint32_t* ranks, size_t words, size_t from, size_t to);
// Up to `most` set bits of `bits` in [from, to), to > from, the last first,
// into `marks`; how many there were.
size_t LastMarks(const std::uint64_t* bits, size_t from, size_t to, size_t most, size_t* marks);
// The stops before `at`, by their ranks (LineMarks::Ranks, `at` up to the marked length).
size_t MarksBefore(const std::uint64_t* stops, const std::uint32_t* ranks, size_t at);
// How many stops lie in [from, to), to > from, counting up to `most`; `last` is
// then where the last of those counted lies. Found by the ranks of the `words`
// words marked, so no word between is looked at.
int CountMarks(const std::uint64_t* stops, const std::uint32_t* ranks, size_t words, size_t from, size_t to,
               int most, size_t& last);
// The set bits of `bits` in [from, to).
std::int64_t CountBits(const std::uint64_t* bits, size_t from, size_t to);
// Keyword occurrences begun in [from, to) as a reader takes them, left to
// right, each after the end of the one before (`overlaps`: they can overlap),
// `size` bytes each.
std::int64_t CountHits(const std::uint64_t* hits, size_t from, size_t to, size_t size, bool overlaps);
