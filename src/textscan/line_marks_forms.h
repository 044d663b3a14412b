// What every form of the marking shares: a word's marks from its byte classes,
// each word marked in full with no branch but two that text seldom takes the
// other way. Only the marking's own files include this.
#pragma once
#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>

#include "textscan/keyword.h"

// What the marking carries from word to word, as few values as can be. The
// loops keep it in a local that nothing else reaches, so it stays in
// registers; the rest of the run is read where it lies.
struct MarkCarry {
    std::uint64_t Before = 2;      // the byte before the word: 1 for a CR, 2 for an LF (a line begins at byte 0)
    std::uint64_t SpaceCarry = 0;  // a run of spaces begun at a line start reaches the word
    std::uint64_t OpenBlank = 0;   // the text of the line open at the word began past the limit
    size_t LastStart = 0;          // where the last line begun so far begins
    std::uint32_t Counted = 0;
};

struct MarkRun {
    std::uint64_t* Stops;
    std::uint64_t* Blanks;
    std::uint64_t* Hits;
    std::uint32_t* Ranks;
    size_t Length;      // bytes marked
    size_t HitEnd;      // a keyword beginning at or after this byte would run past the stretch
    size_t Longest;
    size_t LateFrom;    // a keyword this far or farther from its line's start runs past the limit
    size_t PlainWords;  // the words before this lie whole in the stretch, their hits too
    MarkCarry Carry;
    const char* Data;
    const KeywordSearch* Keyword;
    bool CompareRest;   // the keyword is longer than the vector steps compare
    bool AnyHit = false;  // some hit is marked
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

// The bytes of the word at `base` where a hit would run past the limit of its
// line. The line open at the word's start takes them from LateFrom bytes
// after its start up to its stop; a line begun in the word reaches its own
// only with a keyword longer than the limit less a word, rare enough to
// be taken line by line.
inline std::uint64_t LateBytes(const MarkRun& run, size_t last_start, size_t base, std::uint64_t stops,
                               std::uint64_t starts) {
    const std::uint64_t ends = stops | starts;
    std::uint64_t late = ((ends & (0 - ends)) - 1) & BitsFromByte(last_start + run.LateFrom, base);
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

// The hits of the word at `base` that match the keyword in full, where it is
// longer than the vector steps compare. Out of line: the marking's loops keep
// their registers for the words that hold no hit.
[[gnu::noinline]] inline std::uint64_t CompareRestOfKeyword(const MarkRun& run, size_t base, std::uint64_t hits) {
    const std::string& text = run.Keyword->Text;
    for (std::uint64_t left = hits; left != 0; left &= left - 1) {
        const int bit = std::countr_zero(left);
        const char* at = run.Data + base + static_cast<size_t>(bit);
        for (size_t j = static_cast<size_t>(run.Keyword->Marked); j < text.size(); ++j) {
            if (!KeywordByteMatches(static_cast<unsigned char>(at[j]), static_cast<unsigned char>(text[j]))) {
                hits &= ~(std::uint64_t{1} << bit);
                break;
            }
        }
    }
    return hits;
}

// The hits of the word at `base` (some: a word seldom holds them) that lie
// whole within the limit of their line and match the keyword in full.
inline std::uint64_t WholeHits(MarkRun& run, size_t last_start, size_t base, std::uint64_t stops,
                              std::uint64_t starts, std::uint64_t hits) {
    hits &= ~LateBytes(run, last_start, base, stops, starts);
    if (run.CompareRest && hits != 0) hits = CompareRestOfKeyword(run, base, hits);
    run.AnyHit |= hits != 0;
    return hits;
}

// A word's marks as found, and its rank: the stops counted before it.
[[gnu::always_inline]] inline void PutWordMarks(MarkRun& run, MarkCarry& carry, size_t word, std::uint64_t stops,
                                                std::uint64_t blanks, std::uint64_t hits) {
    run.Stops[word] = stops;
    run.Blanks[word] = blanks;
    run.Hits[word] = hits;
    run.Ranks[word] = carry.Counted;
    carry.Counted += static_cast<std::uint32_t>(std::popcount(stops));
}

// Every mark of word `word` from its CRs, LFs, spaces and keyword matches.
[[gnu::always_inline]] inline void MarkWordFully(MarkRun& run, MarkCarry& carry, size_t word, std::uint64_t cr,
                                                 std::uint64_t lf, std::uint64_t space, std::uint64_t hits) {
    const size_t base = word * 64;
    const std::uint64_t cr_before = cr << 1 | (carry.Before & 1), lf_before = lf << 1 | carry.Before >> 1;
    carry.Before = cr >> 63 | (lf >> 63) << 1;
    const std::uint64_t stops = cr | (lf & ~cr_before);
    const std::uint64_t starts = lf_before | (cr_before & ~lf);
    // Adding a run's first space to the spaces carries through the run to the
    // byte after it: a line blank after spaces has its stop there.
    std::uint64_t sum = space + (starts & space);
    std::uint64_t carry_out = sum < space;
    const std::uint64_t carried = sum + carry.SpaceCarry;
    carry_out |= carried < sum;
    carry.SpaceCarry = carry_out;
    const std::uint64_t after_spaces = carried & ~space;
    std::uint64_t blanks = (starts | after_spaces) & stops;
    // Each line's first byte that is no space: its stop when the line is blank.
    const std::uint64_t text_begins = after_spaces | (starts & ~space);
    if (hits != 0) hits = WholeHits(run, carry.LastStart, base, stops, starts, hits);
    // Only the line the word's first stop ends can be longer than the limit: it
    // began before the word. Its text began in the word when a run of spaces
    // from its start reached it, else before; it is blank when its text began
    // past the limit.
    const std::uint64_t up_to_first = stops ^ (stops - 1);
    const size_t first = base + static_cast<size_t>(std::countr_zero(stops | std::uint64_t{1} << 63));
    const bool longer = (stops != 0) & ((starts & up_to_first) == 0) & (first - carry.LastStart > run.Longest);
    const std::uint64_t text_here = text_begins & up_to_first;
    const size_t text_at = base + static_cast<size_t>(std::countr_zero(text_here | std::uint64_t{1} << 63));
    const bool blank_within_limit = (text_here != 0 ? text_at : carry.LastStart + run.Longest * carry.OpenBlank) >= carry.LastStart + run.Longest;
    const std::uint64_t long_stop = stops & (0 - stops) & AllWhen(longer);
    blanks = (blanks & ~long_stop) | (long_stop & AllWhen(blank_within_limit));
    // The line open after the word: ended in it, or its text began in it (the
    // last text begun lies in that line), or it goes on as it was.
    const size_t last_start = LastMarkAfter(carry.LastStart, base, starts);
    const size_t last_text = base + 63 - static_cast<size_t>(std::countl_zero(text_begins | 1));
    const size_t last_stop = base + 63 - static_cast<size_t>(std::countl_zero(stops | 1));
    const bool ended = (stops != 0) & (last_stop >= last_start);
    const bool text_began = (text_begins != 0) & (last_text >= last_start);
    const bool blank_began = text_began & (last_text >= last_start + run.Longest);
    const bool blank_goes_on = !text_began & (starts == 0) & (carry.OpenBlank != 0);
    carry.OpenBlank = static_cast<std::uint64_t>(blank_began | blank_goes_on) & ~static_cast<std::uint64_t>(ended);
    carry.LastStart = last_start;
    PutWordMarks(run, carry, word, stops, blanks, hits);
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
    MarkWordFully(run, run.Carry, word, cr, lf, space, hits);
}

// A word's byte classes, a bit a byte.
struct WordClasses {
    std::uint64_t Cr, Lf, Space, Hits;
};

// Most words of a text, from `word` on, while the line open at each began its
// text before it, within the limit: then no line ending there is blank past
// the limit, and none begun there runs past the limit by the word's end
// (longest >= 64), so MarkWordFully's reckoning of those would change nothing
// and is left out. The few words at a stretch's edge take it all the same.
// With nothing in memory but the marks it writes, every value it carries stays
// in a register (the marks are words as the run's lengths are, so a loop that
// reads those where they lie must read them again after every store). The
// last line start is found only where a hit needs it, from the last word with
// starts. Returns the first word that needs the full marking, or `end`.
template <class Classes>
[[gnu::always_inline]] inline size_t MarkPlainWords(const Classes& classes, const char* data, size_t word,
                                                    const size_t end, MarkRun& run, MarkCarry& carry) {
    std::uint64_t* const stops_out = run.Stops;
    std::uint64_t* const blanks_out = run.Blanks;
    std::uint64_t* const hits_out = run.Hits;
    std::uint32_t* const ranks_out = run.Ranks;
    std::uint64_t cr_last = carry.Before << 63, lf_last = (carry.Before >> 1) << 63;
    std::uint64_t start_bits = 1;          // the last start: the top bit of these, in the word at start_base
    size_t start_base = carry.LastStart;
    std::uint32_t counted = carry.Counted;
    std::uint64_t space_carry = 0;
    while (word < end && space_carry == 0) {
        const WordClasses c = classes(data + word * 64);
        const std::uint64_t cr_before = c.Cr << 1 | cr_last >> 63, lf_before = c.Lf << 1 | lf_last >> 63;
        cr_last = c.Cr;
        lf_last = c.Lf;
        const std::uint64_t stops = c.Cr | (c.Lf & ~cr_before);
        const std::uint64_t starts = lf_before | (cr_before & ~c.Lf);
        const std::uint64_t sum = c.Space + (starts & c.Space);
        space_carry = sum < c.Space;
        std::uint64_t hits = c.Hits;
        if (hits != 0) {
            const size_t last_start = start_base + 63 - static_cast<size_t>(std::countl_zero(start_bits));
            hits = WholeHits(run, last_start, word * 64, stops, starts, hits);
        }
        start_base = starts != 0 ? word * 64 : start_base;
        start_bits = starts != 0 ? starts : start_bits;
        stops_out[word] = stops;
        blanks_out[word] = (starts | (sum & ~c.Space)) & stops;
        hits_out[word] = hits;
        ranks_out[word] = counted;
        counted += static_cast<std::uint32_t>(std::popcount(stops));
        ++word;
    }
    carry.Before = cr_last >> 63 | (lf_last >> 63) << 1;
    carry.SpaceCarry = space_carry;
    carry.LastStart = start_base + 63 - static_cast<size_t>(std::countl_zero(start_bits));
    carry.Counted = counted;
    return word;
}

// The loops of every form: `classes` finds a word's byte classes, in the form's
// vectors or a byte at a time. Inlined into each form's function, which carries
// the form's target.
template <class Classes>
[[gnu::always_inline]] inline void MarkWordsBy(const Classes& classes, const char* data, size_t words, MarkRun& run) {
    size_t word = 0;
    MarkCarry carry = run.Carry;
    const size_t plain_words = run.PlainWords;
    while (word < plain_words) {
        if ((carry.SpaceCarry | carry.OpenBlank) == 0) {
            word = MarkPlainWords(classes, data, word, plain_words, run, carry);
            continue;
        }
        WordClasses c = classes(data + word * 64);
        MarkWordFully(run, carry, word, c.Cr, c.Lf, c.Space, c.Hits);
        ++word;
    }
    run.Carry = carry;
    for (; word < words; ++word) {
        WordClasses c = classes(data + word * 64);
        MarkEdgeWord(run, word, c.Cr, c.Lf, c.Space, c.Hits);
    }
}
