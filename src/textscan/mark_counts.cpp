/*
 * Counts and finds set bits in arrays of 64-bit words, where bit b of word w stands for position w
 * * 64 + b. For stops, ranks[w] holds how many lie before word w and ranks[words] the total, so a
 * count over a long span needs two look-ups and no walk. The bodies marked always_inline are
 * compiled twice, inside a function allowed to use POPCNT and inside the plain public one, which
 * chooses by WithPopcnt. Both ways give the same results, and ranges leave out their end.
 */
#include "textscan/mark_counts.h"

#include <algorithm>
#include <bit>

#include "textscan/scan_width.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define BV_COUNT_BITS 1
#include <immintrin.h>
#endif

namespace {

// Keeps the bits from `bit` up: BitsFrom(3) ends in 11111000. `bit` must be below 64, as a shift
// by the full width is undefined.
inline std::uint64_t BitsFrom(size_t bit) { return ~std::uint64_t{0} << bit; }

[[gnu::always_inline]] inline size_t MarksBeforeIn(const std::uint64_t* bits, const std::uint32_t* ranks, size_t at) {
    size_t word = at / 64, bit = at % 64;
    size_t before = ranks[word];
    // At a word's edge the rank alone is the answer and the word is not read, so `at` may be the
    // marked length, where ranks has an entry but bits need not. For 130 this adds bits 0 and 1 of
    // word 2 to ranks[2].
    if (bit != 0) before += static_cast<size_t>(std::popcount(bits[word] & ~BitsFrom(bit)));
    return before;
}

[[gnu::always_inline]] inline std::int64_t CountBitsIn(const std::uint64_t* bits, size_t from, size_t to) {
    if (from >= to) return 0;
    size_t word = from / 64, last = (to - 1) / 64;
    std::uint64_t first = bits[word] & BitsFrom(from % 64);
    // Masks are taken from the last position inside the range, to - 1, so the shift stays within 0
    // to 63. From 60 to 130 covers 4 bits of word 0, all of word 1 and 2 bits of word 2.
    std::uint64_t end_mask = ~std::uint64_t{0} >> (63 - (to - 1) % 64);
    // Within one word both masks must apply to the same bits; the sum below would count that word
    // twice.
    if (word == last) return std::popcount(first & end_mask);
    std::int64_t count = std::popcount(first);
    for (++word; word < last; ++word) count += std::popcount(bits[word]);
    return count + std::popcount(bits[last] & end_mask);
}

#if defined(BV_COUNT_BITS)
// The n-th set bit of `bits` (from 0), in one step.
__attribute__((target("bmi2"))) int NthBitPdep(std::uint64_t bits, size_t n) {
    // PDEP puts the single bit at the place of the n-th set bit: for 10110 and n = 1 it gives 100,
    // so position 2. `n` must be below the number of set bits, or the result is 64.
    return std::countr_zero(_pdep_u64(std::uint64_t{1} << n, bits));
}
#endif

// The position of the stop of rank `rank` (counted from 0), which lies in word
// `first` or after it. Its word is the last whose rank is at most `rank`,
// found by halving without a branch: a batch of lines asks for one, and a
// guess between the words would often mispredict.
[[gnu::always_inline]] inline size_t StopOfRank(const std::uint64_t* stops, const std::uint32_t* ranks, size_t words,
                                                size_t first, size_t rank, bool with_pdep) {
    const std::uint32_t* at = ranks + first;
    for (size_t left = words - first; left > 1;) {  // the stop lies before ranks[words], at[0] <= rank
        // With ranks 0, 3, 3, 7 and rank 4 the steps go from word 0 to 1 to 2, passing the empty
        // word 1, and n becomes 1, the second stop of word 2. Taking half off in both cases keeps
        // the number of rounds independent of the data.
        const size_t half = left / 2;
        at = at[half] <= rank ? at + half : at;
        left -= half;
    }
    size_t word = static_cast<size_t>(at - ranks);
    std::uint64_t marks = stops[word];
    size_t n = rank - ranks[word];
#if defined(BV_COUNT_BITS)
    if (with_pdep) return word * 64 + static_cast<size_t>(NthBitPdep(marks, n));
#else
    (void)with_pdep;
#endif
    // Each round clears the lowest set bit, so after n rounds the n-th is the lowest left.
    for (; n > 0; --n) marks &= marks - 1;
    return word * 64 + static_cast<size_t>(std::countr_zero(marks));
}

size_t LastMarksIn(const std::uint64_t* bits, size_t from, size_t to, size_t most, size_t* marks) {
    size_t found = 0;
    // The walk goes down from to - 1, so an empty range is not allowed: with `to` 0 the
    // subtraction would wrap.
    size_t word = (to - 1) / 64;
    std::uint64_t left = bits[word] & (~std::uint64_t{0} >> (63 - (to - 1) % 64));
    for (;;) {
        // Tested on every round, since the first word looked at may also be the one holding
        // `from`.
        if (word == from / 64) left &= BitsFrom(from % 64);
        for (; left != 0 && found < most; ++found) {
            int bit = 63 - std::countl_zero(left);
            marks[found] = word * 64 + static_cast<size_t>(bit);
            left &= ~(std::uint64_t{1} << bit);
        }
        if (found == most || word == from / 64) return found;
        left = bits[--word];
    }
}

[[gnu::always_inline]] inline int CountMarksIn(const std::uint64_t* stops, const std::uint32_t* ranks, size_t words,
                                               size_t from, size_t to, int most, size_t& last, bool with_pdep) {
    size_t before = MarksBeforeIn(stops, ranks, from);
    size_t marks = MarksBeforeIn(stops, ranks, to) - before;
    // Fewer than `most`: the last stop is found by walking back from `to`, and `last` is left
    // untouched if there is none. `most` must be at least 1.
    if (marks < static_cast<size_t>(most)) {
        if (marks > 0) LastMarksIn(stops, from, to, 1, &last);
        return static_cast<int>(marks);
    }
    // The stop wanted has a rank counted from the start of the text: with 10 stops before `from`
    // and `most` 5 it is rank 14.
    last = StopOfRank(stops, ranks, words, from / 64, before + static_cast<size_t>(most) - 1, with_pdep);
    return most;
}

[[gnu::always_inline]] inline std::int64_t CountHitsIn(const std::uint64_t* hits, size_t from, size_t to, size_t size,
                                                       bool overlaps) {
    if (!overlaps) return CountBitsIn(hits, from, to);
    std::int64_t count = 0;
    // The search resumes `size` bytes after each hit taken: hits at 0, 2 and 4 with size 4 count
    // as two. FirstMark gives `to` when nothing is left or the start has passed it, which ends the
    // loop.
    for (size_t at = FirstMark(hits, from, to); at < to; at = FirstMark(hits, at + size, to)) ++count;
    return count;
}

#if defined(BV_COUNT_BITS)
__attribute__((target("popcnt,bmi2"))) int CountMarksPopcnt(const std::uint64_t* stops, const std::uint32_t* ranks,
                                                            size_t words, size_t from, size_t to, int most,
                                                            size_t& last) {
    return CountMarksIn(stops, ranks, words, from, to, most, last, true);
}
__attribute__((target("popcnt"))) std::int64_t CountBitsPopcnt(const std::uint64_t* bits, size_t from, size_t to) {
    return CountBitsIn(bits, from, to);
}
__attribute__((target("popcnt"))) std::int64_t CountHitsPopcnt(const std::uint64_t* hits, size_t from, size_t to,
                                                               size_t size, bool overlaps) {
    return CountHitsIn(hits, from, to, size, overlaps);
}
__attribute__((target("popcnt"))) size_t MarksBeforePopcnt(const std::uint64_t* stops, const std::uint32_t* ranks,
                                                           size_t at) {
    return MarksBeforeIn(stops, ranks, at);
}
// Set at start-up; until then it reads as false, so an earlier call from another file's start-up
// takes the plain path.
const bool WithPopcnt = MachineCountsBits();
#endif

}  // namespace

size_t FirstMark(const std::uint64_t* bits, size_t from, size_t to) {
    if (from >= to) return to;
    size_t word = from / 64;
    std::uint64_t found = bits[word] & BitsFrom(from % 64);
    size_t words = (to + 63) / 64;
    while (found == 0) {
        if (++word >= words) return to;
        found = bits[word];
    }
    // The last word can hold marks past the range, so the result is capped: a bit at 100 with `to`
    // 70 gives 70.
    return std::min(to, word * 64 + static_cast<size_t>(std::countr_zero(found)));
}

size_t FirstStop(const std::uint64_t* stops, const std::uint32_t* ranks, size_t words, size_t from, size_t to) {
    // If as many stops lie before `from` as there are in all, none can follow.
    if (from >= to || MarksBefore(stops, ranks, from) == ranks[words]) return to;
    return FirstMark(stops, from, to);
}

size_t LastMarks(const std::uint64_t* bits, size_t from, size_t to, size_t most, size_t* marks) {
    return LastMarksIn(bits, from, to, most, marks);
}

size_t MarksBefore(const std::uint64_t* stops, const std::uint32_t* ranks, size_t at) {
#if defined(BV_COUNT_BITS)
    if (WithPopcnt) return MarksBeforePopcnt(stops, ranks, at);
#endif
    return MarksBeforeIn(stops, ranks, at);
}

int CountMarks(const std::uint64_t* stops, const std::uint32_t* ranks, size_t words, size_t from, size_t to, int most,
               size_t& last) {
#if defined(BV_COUNT_BITS)
    if (WithPopcnt) return CountMarksPopcnt(stops, ranks, words, from, to, most, last);
#endif
    return CountMarksIn(stops, ranks, words, from, to, most, last, false);
}

std::int64_t CountBits(const std::uint64_t* bits, size_t from, size_t to) {
#if defined(BV_COUNT_BITS)
    if (WithPopcnt) return CountBitsPopcnt(bits, from, to);
#endif
    return CountBitsIn(bits, from, to);
}

std::int64_t CountHits(const std::uint64_t* hits, size_t from, size_t to, size_t size, bool overlaps) {
#if defined(BV_COUNT_BITS)
    if (WithPopcnt) return CountHitsPopcnt(hits, from, to, size, overlaps);
#endif
    return CountHitsIn(hits, from, to, size, overlaps);
}
