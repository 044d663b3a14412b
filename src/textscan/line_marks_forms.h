// What every form of the marking shares: a word's marks from its byte classes.
// Only the marking's own files include this.
#pragma once
#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>

#include "textscan/line_marks.h"

// The forms copy it into a local of their own, which their stores to the
// arrays cannot alias, so what is carried stays in registers.
struct MarkRun {
    std::uint64_t* Stops;
    std::uint64_t* Blanks;
    std::uint64_t* Hits;
    std::uint32_t* Ranks;
    size_t Length;      // bytes marked
    size_t HitEnd;      // a keyword beginning at or after this byte would run past the stretch
    size_t Longest;
    size_t LateFrom;    // a keyword this far or farther from its line's start runs past what is kept
    size_t PlainWords;  // the words before this lie whole in the stretch, their hits too
    // Carried from word to word, as few as can be, so they stay in registers.
    std::uint64_t Before = 2;      // the byte before the word: 1 for a CR, 2 for an LF (a line begins at byte 0)
    std::uint64_t SpaceCarry = 0;  // a run of spaces begun at a line start reaches the word
    std::uint64_t OpenBlank = 0;   // the text of the line open at the word began past its kept bytes
    size_t LastStart = 0;          // where the last line begun so far begins
    std::uint32_t Counted = 0;
    size_t FullWords = 0;          // words MarkWord sent to MarkWordApart
};

inline std::uint64_t BitsBelow(size_t count) {
    return count >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << count) - 1;
}

// All ones when `b` holds, else none: a choice the compiler makes without a
// branch, where text would often mispredict one.
inline std::uint64_t AllWhen(bool b) { return 0 - static_cast<std::uint64_t>(b); }

// The bits of the word at `base` for the bytes at or after `at`.
inline std::uint64_t BitsFromByte(size_t at, size_t base) {
    const size_t past = (at - base) & AllWhen(at > base);
    return (~std::uint64_t{0} << (past & 63)) & AllWhen(past < 64);
}

// Where the last of some marks lies, after the word at `base` with these.
inline size_t LastMarkAfter(size_t last, size_t base, std::uint64_t marks) {
    const size_t in_word = base + 63 - static_cast<size_t>(std::countl_zero(marks | 1));  // never asked of 0
    const size_t keep = AllWhen(marks == 0);
    return (last & keep) | (in_word & ~keep);
}

// The bytes of the word at `base` where a hit would run past the kept bytes of
// its line. The line open at the word's start takes them from LateFrom bytes
// after its start up to its stop; a line begun in the word reaches its own
// only with a keyword longer than the kept bytes less a word, rare enough to
// be taken line by line.
inline std::uint64_t LateBytes(const MarkRun& run, size_t base, std::uint64_t stops, std::uint64_t starts) {
    const std::uint64_t ends = stops | starts;
    std::uint64_t late = ((ends & (0 - ends)) - 1) & BitsFromByte(run.LastStart + run.LateFrom, base);
    if (run.LateFrom < 64) [[unlikely]] {
        for (std::uint64_t left = starts; left != 0; left &= left - 1) {
            const size_t from = static_cast<size_t>(std::countr_zero(left)) + run.LateFrom;
            if (from >= 64) break;
            const std::uint64_t after = stops & (~std::uint64_t{0} << (from - run.LateFrom));
            late |= (~std::uint64_t{0} << from) & BitsBelow(after != 0 ? static_cast<size_t>(std::countr_zero(after)) : 64);
        }
    }
    return late;
}

// Whether a word has more to mark than its stops: a line may begin with a
// space or at a line end, or with a run of spaces that reaches it, the
// keyword may lie in it, or the line it ends may be blank as far as it is
// kept (see MarkWord).
[[gnu::always_inline]] inline bool NeedsFullMarks(const MarkRun& run, std::uint64_t stops, std::uint64_t starts,
                                                  std::uint64_t space, std::uint64_t hits) {
    return ((starts & (space | stops)) | hits | run.SpaceCarry | (stops & (0 - run.OpenBlank))) != 0;
}

// Every mark of word `word` from its CRs, LFs, spaces and keyword matches.
[[gnu::always_inline]] inline void MarkWordFully(MarkRun& run, size_t word, std::uint64_t cr, std::uint64_t lf,
                                                 std::uint64_t space, std::uint64_t hits) {
    const size_t base = word * 64;
    const std::uint64_t cr_before = cr << 1 | (run.Before & 1), lf_before = lf << 1 | run.Before >> 1;
    run.Before = cr >> 63 | (lf >> 63) << 1;
    const std::uint64_t stops = cr | (lf & ~cr_before);
    const std::uint64_t starts = lf_before | (cr_before & ~lf);
    // Adding a run's first space to the spaces carries through the run to the
    // byte after it: a line blank after spaces has its stop there.
    std::uint64_t sum = space + (starts & space);
    std::uint64_t carry_out = sum < space;
    const std::uint64_t carried = sum + run.SpaceCarry;
    carry_out |= carried < sum;
    run.SpaceCarry = carry_out;
    const std::uint64_t after_spaces = carried & ~space;
    std::uint64_t blanks = (starts | after_spaces) & stops;
    // Each line's first byte that is no space: its stop when the line is blank.
    const std::uint64_t text_begins = after_spaces | (starts & ~space);
    hits &= ~LateBytes(run, base, stops, starts);
    // Only the line the word's first stop ends can be longer than is kept: it
    // began before the word. Its text began in the word when a run of spaces
    // from its start reached it, else before; it is blank when its text began
    // past the kept bytes.
    const std::uint64_t up_to_first = stops ^ (stops - 1);
    const size_t first = base + static_cast<size_t>(std::countr_zero(stops | std::uint64_t{1} << 63));
    const bool longer = (stops != 0) & ((starts & up_to_first) == 0) & (first - run.LastStart > run.Longest);
    const std::uint64_t text_here = text_begins & up_to_first;
    const size_t text_at = base + static_cast<size_t>(std::countr_zero(text_here | std::uint64_t{1} << 63));
    const bool blank_kept = (text_here != 0 ? text_at : run.LastStart + run.Longest * run.OpenBlank) >= run.LastStart + run.Longest;
    const std::uint64_t long_stop = stops & (0 - stops) & AllWhen(longer);
    blanks = (blanks & ~long_stop) | (long_stop & AllWhen(blank_kept));
    // The line open after the word: ended in it, or its text began in it (the
    // last text begun lies in that line), or it goes on as it was.
    const size_t last_start = LastMarkAfter(run.LastStart, base, starts);
    const size_t last_text = base + 63 - static_cast<size_t>(std::countl_zero(text_begins | 1));
    const size_t last_stop = base + 63 - static_cast<size_t>(std::countl_zero(stops | 1));
    const bool ended = (stops != 0) & (last_stop >= last_start);
    const bool text_began = (text_begins != 0) & (last_text >= last_start);
    const bool blank_began = text_began & (last_text >= last_start + run.Longest);
    const bool blank_goes_on = !text_began & (starts == 0) & (run.OpenBlank != 0);
    run.OpenBlank = static_cast<std::uint64_t>(blank_began | blank_goes_on) & ~static_cast<std::uint64_t>(ended);
    run.LastStart = last_start;
    run.Stops[word] = stops;
    run.Blanks[word] = blanks;
    run.Hits[word] = hits;
    run.Ranks[word] = run.Counted;
    run.Counted += static_cast<std::uint32_t>(std::popcount(stops));
}

// MarkWordFully out of line, for the words MarkWordQuickly leaves.
void MarkWordApart(MarkRun& run, size_t word, std::uint64_t cr, std::uint64_t lf, std::uint64_t space,
                   std::uint64_t hits);

// What MarkWordQuickly changes from word to word, in a local of the form's own
// that nothing else reaches, so it stays in registers; the rest of the run
// stays where it is.
struct QuickCarry {
    std::uint64_t Before;
    size_t LastStart;
    std::uint32_t Counted;
};

// The marks of a word that lies whole in the stretch (word < PlainWords), when
// it has nothing to mark but its stops; false, marking nothing, when it has
// (NeedsFullMarks). Most words of a text are such: no line begins in them with
// a space or at a line end, no hit, and the line they end began before them
// with text in its kept bytes, so no line of theirs is blank.
[[gnu::always_inline]] inline bool MarkWordQuickly(const MarkRun& run, QuickCarry& carry, size_t word,
                                                   std::uint64_t cr, std::uint64_t lf, std::uint64_t space,
                                                   std::uint64_t hits) {
    const std::uint64_t cr_before = cr << 1 | (carry.Before & 1), lf_before = lf << 1 | carry.Before >> 1;
    const std::uint64_t stops = cr | (lf & ~cr_before);
    const std::uint64_t starts = lf_before | (cr_before & ~lf);
    if (NeedsFullMarks(run, stops, starts, space, hits)) return false;
    carry.Before = cr >> 63 | (lf >> 63) << 1;
    carry.LastStart = LastMarkAfter(carry.LastStart, word * 64, starts);
    run.Stops[word] = stops;
    run.Blanks[word] = 0;
    run.Hits[word] = 0;
    run.Ranks[word] = carry.Counted;
    carry.Counted += static_cast<std::uint32_t>(std::popcount(stops));
    return true;
}

// Each word by MarkWordQuickly, or else apart: the carry handed over and back.
[[gnu::always_inline]] inline void MarkWord(MarkRun& run, QuickCarry& carry, size_t word, std::uint64_t cr,
                                            std::uint64_t lf, std::uint64_t space, std::uint64_t hits) {
    if (MarkWordQuickly(run, carry, word, cr, lf, space, hits)) return;
    run.Before = carry.Before;
    run.LastStart = carry.LastStart;
    run.Counted = carry.Counted;
    MarkWordApart(run, word, cr, lf, space, hits);
    carry = {run.Before, run.LastStart, run.Counted};
}

// A stretch whose words mostly need every mark is marked faster by
// MarkWordFully inline than by MarkWord: the way is chosen for each stretch by
// how many words of the last one MarkWord marked sent apart, and every 64th
// stretch is marked by MarkWord again, to count them afresh.
inline bool MarkWordsFully(const LineMarks& marks, size_t words) {
    return marks.FullWords * 4 > words && marks.FullyInARow < 63;
}

// The words at the stretch's end: bytes past it are none of theirs, and no
// hit begins where the keyword would run past it.
[[gnu::always_inline]] inline void MarkEdgeWord(MarkRun& run, size_t word, std::uint64_t cr, std::uint64_t lf,
                                                std::uint64_t space, std::uint64_t hits) {
    const size_t base = word * 64;
    if (base + 64 > run.Length) {
        const std::uint64_t inside = BitsBelow(run.Length - base);
        cr &= inside;
        lf &= inside;
        space &= inside;
    }
    if (base + 64 > run.HitEnd) hits &= base >= run.HitEnd ? 0 : BitsBelow(run.HitEnd - base);
    MarkWordFully(run, word, cr, lf, space, hits);
}

// The vector forms (textscan/line_marks_vector.cpp): every word of the stretch.
// `fully`: every word by MarkWordFully (see MarkWordsFully).
void MarkWordsSse2(const char* data, size_t words, const KeywordSearch& keyword, bool fully, MarkRun& run);
void MarkWordsAvx2(const char* data, size_t words, const KeywordSearch& keyword, bool fully, MarkRun& run);
void MarkWordsAvx512(const char* data, size_t words, const KeywordSearch& keyword, bool fully, MarkRun& run);
