// What every form of the marking shares: a word's marks from its byte classes.
// Only the marking's own files include this.
#pragma once
#include <bit>
#include <cstddef>
#include <cstdint>

#include "textscan/line_marks.h"

// The forms copy it into a local of their own, which their stores to the
// arrays cannot alias, so what is carried stays in registers.
struct MarkRun {
    const char* Data;
    std::uint64_t* Stops;
    std::uint64_t* Blanks;
    std::uint64_t* Hits;
    std::uint32_t* Ranks;
    size_t Length;    // bytes marked
    size_t HitEnd;    // a keyword beginning at or after this byte would run past the stretch
    size_t Longest;
    size_t KeywordSize;
    // Carried from word to word.
    std::uint64_t CrBefore = 0, LfBefore = 0;  // 1 when the byte before the word is one
    std::uint64_t StartAtFirst = 1;           // a line begins at byte 0
    std::uint64_t SpaceCarry = 0;             // a run of spaces begun at a line start reaches the word
    size_t LastStart = 0;                     // where the last line begun so far begins
    std::uint32_t Counted = 0;
};

inline std::uint64_t BitsBelow(size_t count) {
    return count >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << count) - 1;
}

// A line longer than is kept, seen at its stop: only its first `Longest` bytes
// count. Blank when they are spaces, whatever follows; the keyword counts only
// where it lies whole in them. Rare enough to be looked at byte by byte.
// Takes and gives the word's blanks and hits; clears the hits of earlier words.
struct WordBits {
    std::uint64_t Blanks, Hits;
};
// Takes what it needs by value: the forms' MarkRun stays a local no pointer reaches.
WordBits MarkLongLine(const char* data, std::uint64_t* hit_words, size_t longest, size_t keyword_size, size_t start,
                      size_t stop, size_t word, WordBits bits);

// The marks of word `word` from its CRs, LFs, spaces and keyword matches.
[[gnu::always_inline]] inline void MarkWord(MarkRun& run, size_t word, std::uint64_t cr, std::uint64_t lf,
                                            std::uint64_t space, std::uint64_t hits) {
    const size_t base = word * 64;
    if (base + 64 > run.Length) {  // the last word: bytes past the stretch are none of its
        std::uint64_t inside = BitsBelow(run.Length - base);
        cr &= inside;
        lf &= inside;
        space &= inside;
    }
    if (base + 64 > run.HitEnd) hits &= base >= run.HitEnd ? 0 : BitsBelow(run.HitEnd - base);
    const std::uint64_t cr_before = cr << 1 | run.CrBefore, lf_before = lf << 1 | run.LfBefore;
    run.CrBefore = cr >> 63;
    run.LfBefore = lf >> 63;
    const std::uint64_t stops = cr | (lf & ~cr_before);
    const std::uint64_t starts = lf_before | (cr_before & ~lf) | run.StartAtFirst;
    run.StartAtFirst = 0;
    // Adding a run's first space to the spaces carries through the run to the
    // byte after it: a line blank after spaces has its stop there.
    std::uint64_t carried;
    std::uint64_t sum = space + (starts & space);
    std::uint64_t carry_out = sum < space;
    carried = sum + run.SpaceCarry;
    carry_out |= carried < sum;
    run.SpaceCarry = carry_out;
    const std::uint64_t after_spaces = carried & ~space;
    std::uint64_t blanks = (starts | after_spaces) & stops;
    // Every line longer than is kept ends at the first stop of its word.
    if (stops != 0) {
        int first = std::countr_zero(stops);
        std::uint64_t before = starts & BitsBelow(static_cast<size_t>(first) + 1);  // an empty line starts at its stop
        size_t start = before != 0 ? base + 63 - static_cast<size_t>(std::countl_zero(before)) : run.LastStart;
        if (base + static_cast<size_t>(first) - start > run.Longest) [[unlikely]] {
            WordBits bits = MarkLongLine(run.Data, run.Hits, run.Longest, run.KeywordSize, start,
                                         base + static_cast<size_t>(first), word, {blanks, hits});
            blanks = bits.Blanks;
            hits = bits.Hits;
        }
    }
    if (starts != 0) run.LastStart = base + 63 - static_cast<size_t>(std::countl_zero(starts));
    run.Stops[word] = stops;
    run.Blanks[word] = blanks;
    run.Hits[word] = hits;
    run.Ranks[word] = run.Counted;
    run.Counted += static_cast<std::uint32_t>(std::popcount(stops));
}

// The vector forms (textscan/line_marks_vector.cpp): every word of the stretch.
void MarkWordsSse2(const char* data, size_t words, const KeywordSearch& keyword, MarkRun& run);
void MarkWordsAvx2(const char* data, size_t words, const KeywordSearch& keyword, MarkRun& run);
void MarkWordsAvx512(const char* data, size_t words, const KeywordSearch& keyword, MarkRun& run);
