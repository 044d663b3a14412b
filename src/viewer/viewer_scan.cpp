/*
 * Finds line ends, lines that may be blank and a keyword in a byte buffer, up to 64 bytes at a
 * step where the machine can. MarkLines turns the bytes into bitmaps, one bit a byte in 64-bit
 * words, with a running count of stops for each word; FirstMark, LastMarks, MarksBefore and
 * CountMarks answer from those without looking at the text again. FindKeyword needs a
 * KeywordSearch built by PrepareKeywordSearch. ScanWidth, set at start-up and capped by
 * LimitScanWidth, picks the form for marking and keyword search; each wide keyword form hands its
 * remainder to a narrower one.
 */
#include "viewer/viewer_scan.h"

#include <algorithm>
#include <bit>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
// The wide forms carry their own target attributes, so they are compiled even when the build as a
// whole does not assume AVX; which one runs is decided at run time.
#define BV_SCAN_WIDE 1
#include <immintrin.h>
#endif

namespace {

// Only ASCII letters change: the viewer's upper case is the DOS one of its keys.
inline unsigned char Upper(unsigned char c) { return c >= 'a' && c <= 'z' ? static_cast<unsigned char>(c - 32) : c; }

// The bit that makes both cases of a letter equal once it is set: for K it is 0x20, and K (0x4B)
// and k (0x6B) both become 0x6B. Any other character gets 0 and must match exactly.
unsigned char FoldOf(char c) { return c >= 'A' && c <= 'Z' ? 0x20 : 0; }

inline bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }

// Everything of the keyword but its first and last character, at `at`.
inline bool InnerMatches(const KeywordSearch& search, const char* at) {
    const std::string& keyword = search.Text;
    // Keywords of one or two characters have nothing inside, so the loop does not run and they
    // match. Only the text is raised to upper case: a lower-case letter in the keyword could not
    // match here.
    for (size_t j = 1; j + 1 < keyword.size(); ++j)
        if (Upper(static_cast<unsigned char>(at[j])) != static_cast<unsigned char>(keyword[j])) return false;
    return true;
}

// Reads the whole keyword length from `at`, so the caller keeps `at` no later than the keyword's
// length before the end. With one character, first and last are the same byte.
inline bool MatchesAt(const KeywordSearch& search, const char* at) {
    size_t size = search.Text.size();
    return (static_cast<unsigned char>(at[0]) | search.FirstFold) == search.FirstWant &&
           (static_cast<unsigned char>(at[size - 1]) | search.LastFold) == search.LastWant && InnerMatches(search, at);
}

// The start positions [at, last] one at a time.
const char* FindKeywordFrom(const KeywordSearch& search, const char* at, const char* last, const char* end) {
    // `last` itself is still tried: it is the latest start from which the whole keyword fits
    // before `end`.
    for (; at <= last; ++at)
        if (MatchesAt(search, at)) return at;
    return end;
}

// CRs, LFs and bytes no higher than a space among 64 bytes (or fewer), a bit a byte.
struct ByteClasses {
    std::uint64_t Cr = 0, Lf = 0, Low = 0;
};

// Bit i stands for byte i, so `count` may be 64 at most: a longer shift is undefined. CR and LF
// are also set in Low, which is how an empty line, beginning with its own line end, comes to be
// marked as possibly blank.
ByteClasses ClassesPortable(const char* at, size_t count) {
    ByteClasses classes;
    for (size_t i = 0; i < count; ++i) {
        std::uint64_t bit = std::uint64_t{1} << i;
        unsigned char c = static_cast<unsigned char>(at[i]);
        if (c == '\r') classes.Cr |= bit;
        if (c == '\n') classes.Lf |= bit;
        if (c <= ' ') classes.Low |= bit;
    }
    return classes;
}

// Stops has the first byte of each line end, so a CR LF counts once, at its CR. OddStarts has the
// lines whose first byte is a space or lower; they may be blank, while a line that starts higher
// is not marked.
struct WordMarks {
    std::uint64_t Stops = 0, OddStarts = 0;
};

// A word's marks from its classes, the byte before it (1 when it is a CR, an
// LF) and the lines that begin in it for another reason.
inline WordMarks MarksOf(const ByteClasses& classes, std::uint64_t cr_before, std::uint64_t lf_before,
                         std::uint64_t other_starts) {
    // After the shift, bit i tells whether byte i - 1 was a CR or an LF, and bit 0 comes from the
    // word before. For the bytes A CR LF space B, Cr is 00010 and Lf 00100, so cr_before is 00100
    // and lf_before 01000. The LF is no stop of its own and the CR starts no line: Stops is 00010,
    // and the only start is the space, 01000.
    cr_before |= classes.Cr << 1;
    lf_before |= classes.Lf << 1;
    std::uint64_t starts = lf_before | (cr_before & ~classes.Lf) | other_starts;
    return {classes.Cr | (classes.Lf & ~cr_before), starts & classes.Low};
}

// Where MarkLines leaves each word's marks and rank, with the stops counted so
// far and whether any line may be blank. The forms below work on a copy of it,
// which their stores to the arrays cannot alias, so its counts stay in registers.
struct MarkedWords {
    std::uint64_t* Stops;
    std::uint64_t* OddStarts;
    std::uint32_t* Ranks;
    std::uint32_t Counted = 0;
    std::uint64_t Any = 0;

    // Words must be kept in rising order, each once, since the rank stored is the number of stops
    // in the words kept before it, not counting its own.
    void Keep(size_t word, std::uint64_t stops, std::uint64_t odd_starts) {
        Stops[word] = stops;
        OddStarts[word] = odd_starts;
        Ranks[word] = Counted;
        Counted += static_cast<std::uint32_t>(std::popcount(stops));
        Any |= odd_starts;
    }
};

// Whole words after the first, byte by byte; the byte before each is in the data.
[[maybe_unused]] MarkedWords MarkWordsPortable(const char* data, size_t word, size_t full_words, MarkedWords marked) {
    for (; word < full_words; ++word) {
        const char* at = data + word * 64;
        // The index -1 is why the first word is never passed here: at word 1 or later it still
        // lies in the data.
        WordMarks marks = MarksOf(ClassesPortable(at, 64), at[-1] == '\r', at[-1] == '\n', 0);
        marked.Keep(word, marks.Stops, marks.OddStarts);
    }
    return marked;
}

// Where the n-th set bit at or after `from` lies, n >= 1, when there is one; a
// word at a time. Inlined where the machine has a POPCNT instruction as well as
// where it has not.
[[gnu::always_inline]] inline size_t NthMarkIn(const std::uint64_t* bits, size_t from, int n) {
    // Whole words are skipped by their count until the mark wanted lies in the current one, then
    // the lower marks are cleared. With n = 3 and one mark in the first word, n becomes 2; in the
    // next word one mark is dropped and the lowest one left is the answer. Nothing bounds the
    // walk, so the caller must know that n marks exist.
    size_t word = from / 64;
    std::uint64_t marks = bits[word] & (~std::uint64_t{0} << (from % 64));
    for (int here = std::popcount(marks); here < n; here = std::popcount(marks)) {
        n -= here;
        marks = bits[++word];
    }
    for (; n > 1; --n) marks &= marks - 1;
    return word * 64 + static_cast<size_t>(std::countr_zero(marks));
}

#if defined(__SSE2__)

inline __m128i Load(const char* at) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at)); }

// Each word's bytes and the bytes one before them side by side, so no word
// waits for the one before it: the byte before the first must be in the data.
MarkedWords MarkWordsSse2(const char* data, size_t word, size_t full_words, MarkedWords marked) {
    // The same rules as MarksOf, but instead of shifting a mask the block is loaded again one byte
    // earlier, which gives the byte before each position directly.
    const __m128i cr = _mm_set1_epi8('\r'), lf = _mm_set1_epi8('\n'), space = _mm_set1_epi8(' ');
    for (; word < full_words; ++word) {
        std::uint64_t word_stops = 0, word_odd = 0;
        for (int part = 0; part < 4; ++part) {
            const char* at = data + word * 64 + 16 * part;
            __m128i bytes = Load(at), before = Load(at - 1);
            __m128i is_lf = _mm_cmpeq_epi8(bytes, lf);
            __m128i cr_before = _mm_cmpeq_epi8(before, cr);
            __m128i stop = _mm_or_si128(_mm_cmpeq_epi8(bytes, cr), _mm_andnot_si128(cr_before, is_lf));
            __m128i start = _mm_or_si128(_mm_cmpeq_epi8(before, lf), _mm_andnot_si128(is_lf, cr_before));
            // The smaller of byte and space equals the byte just when the byte is no higher than a
            // space. A signed compare would take bytes from 0x80 up as negative and mark them low
            // as well.
            __m128i low = _mm_cmpeq_epi8(_mm_min_epu8(bytes, space), bytes);
            word_stops |= std::uint64_t{static_cast<unsigned>(_mm_movemask_epi8(stop))} << (16 * part);
            word_odd |= std::uint64_t{static_cast<unsigned>(_mm_movemask_epi8(_mm_and_si128(start, low)))}
                        << (16 * part);
        }
        marked.Keep(word, word_stops, word_odd);
    }
    return marked;
}

inline unsigned LineEndMask(__m128i bytes) {
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    return static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(bytes, cr), _mm_cmpeq_epi8(bytes, lf))));
}

// Each start position of a 16-byte block is tested at once on the keyword's
// first, second and last character; only where all match are the others compared.
const char* FindKeywordSse2(const KeywordSearch& search, const char* begin, const char* end, const char* limit) {
    // Needs a keyword that is not empty. `end` bounds where a match may lie, `limit` only how far
    // the loads may read, so a larger `limit` changes the speed and not the result.
    size_t size = search.Text.size();
    const char* last = end - size;
    const __m128i first_fold = _mm_set1_epi8(static_cast<char>(search.FirstFold));
    const __m128i first_want = _mm_set1_epi8(static_cast<char>(search.FirstWant));
    const __m128i last_fold = _mm_set1_epi8(static_cast<char>(search.LastFold));
    const __m128i last_want = _mm_set1_epi8(static_cast<char>(search.LastWant));
    const __m128i second_fold = _mm_set1_epi8(static_cast<char>(search.SecondFold));
    const __m128i second_want = _mm_set1_epi8(static_cast<char>(search.SecondWant));
    // A keyword shorter than three has no inner character, so the second test repeats the first
    // one; PrepareKeywordSearch fills SecondWant to suit.
    const size_t second_at = size >= 3 ? 1 : 0;
    const char* at = begin;
    // The load for the last character begins size - 1 bytes further on and takes 16, so size + 15
    // bytes must be readable from `at`.
    for (; at <= last && limit - at >= static_cast<std::ptrdiff_t>(size + 15); at += 16) {
        __m128i first = _mm_cmpeq_epi8(_mm_or_si128(Load(at), first_fold), first_want);
        __m128i second = _mm_cmpeq_epi8(_mm_or_si128(Load(at + second_at), second_fold), second_want);
        __m128i final = _mm_cmpeq_epi8(_mm_or_si128(Load(at + size - 1), last_fold), last_want);
        unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_and_si128(_mm_and_si128(first, second), final)));
        std::ptrdiff_t starts = last - at + 1;
        // Starts after `last` would let the keyword run past `end`. With 5 starts left, only the
        // low 5 bits of the mask stay.
        if (starts < 16) mask &= (1u << starts) - 1;
        // The lowest bit goes first, so the hit returned is the earliest in the block; a candidate
        // that fails inside is cleared and the next one tried.
        for (; mask != 0; mask &= mask - 1) {
            const char* hit = at + std::countr_zero(mask);
            if (InnerMatches(search, hit)) return hit;
        }
    }
    // Starts too near `limit` for a full load are tried singly. When a wider form has already
    // passed `last`, this finds nothing and gives `end`.
    return FindKeywordFrom(search, at, last, end);
}

#endif

#if defined(BV_SCAN_WIDE)

__attribute__((target("avx2"))) inline unsigned LineEndMask32(const char* at) {
    __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
    __m256i ends = _mm256_or_si256(_mm256_cmpeq_epi8(bytes, _mm256_set1_epi8('\r')),
                                   _mm256_cmpeq_epi8(bytes, _mm256_set1_epi8('\n')));
    return static_cast<unsigned>(_mm256_movemask_epi8(ends));
}

__attribute__((target("avx2,popcnt"))) MarkedWords MarkWordsAvx2(const char* data, size_t word, size_t full_words,
                                                                MarkedWords marked) {
    // Two halves of 32 bytes make a word here, by the same rules as the 16-byte form.
    const __m256i cr = _mm256_set1_epi8('\r'), lf = _mm256_set1_epi8('\n'), space = _mm256_set1_epi8(' ');
    for (; word < full_words; ++word) {
        std::uint64_t word_stops = 0, word_odd = 0;
        for (int part = 0; part < 2; ++part) {
            const char* at = data + word * 64 + 32 * part;
            __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
            __m256i before = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at - 1));
            __m256i is_lf = _mm256_cmpeq_epi8(bytes, lf);
            __m256i cr_before = _mm256_cmpeq_epi8(before, cr);
            __m256i stop = _mm256_or_si256(_mm256_cmpeq_epi8(bytes, cr), _mm256_andnot_si256(cr_before, is_lf));
            __m256i start = _mm256_or_si256(_mm256_cmpeq_epi8(before, lf), _mm256_andnot_si256(is_lf, cr_before));
            __m256i low = _mm256_cmpeq_epi8(_mm256_min_epu8(bytes, space), bytes);
            // The mask is made unsigned before it is widened: with bit 31 set, the int would
            // otherwise extend its sign into the upper half of the word.
            word_stops |= std::uint64_t{static_cast<unsigned>(_mm256_movemask_epi8(stop))} << (32 * part);
            word_odd |= std::uint64_t{static_cast<unsigned>(_mm256_movemask_epi8(_mm256_and_si256(start, low)))}
                        << (32 * part);
        }
        marked.Keep(word, word_stops, word_odd);
    }
    return marked;
}

__attribute__((target("avx2"))) const char* FindKeywordAvx2(const KeywordSearch& search, const char* begin,
                                                           const char* end, const char* limit) {
    size_t size = search.Text.size();
    const char* last = end - size;
    const __m256i first_fold = _mm256_set1_epi8(static_cast<char>(search.FirstFold));
    const __m256i first_want = _mm256_set1_epi8(static_cast<char>(search.FirstWant));
    const __m256i last_fold = _mm256_set1_epi8(static_cast<char>(search.LastFold));
    const __m256i last_want = _mm256_set1_epi8(static_cast<char>(search.LastWant));
    const __m256i second_fold = _mm256_set1_epi8(static_cast<char>(search.SecondFold));
    const __m256i second_want = _mm256_set1_epi8(static_cast<char>(search.SecondWant));
    const size_t second_at = size >= 3 ? 1 : 0;
    const char* at = begin;
    // As in the 16-byte form, the load for the last character reaches size + 31 bytes from `at`.
    for (; at <= last && limit - at >= static_cast<std::ptrdiff_t>(size + 31); at += 32) {
        __m256i head = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
        __m256i next = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + second_at));
        __m256i tail = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + size - 1));
        __m256i first = _mm256_cmpeq_epi8(_mm256_or_si256(head, first_fold), first_want);
        __m256i second = _mm256_cmpeq_epi8(_mm256_or_si256(next, second_fold), second_want);
        __m256i final = _mm256_cmpeq_epi8(_mm256_or_si256(tail, last_fold), last_want);
        unsigned mask =
            static_cast<unsigned>(_mm256_movemask_epi8(_mm256_and_si256(_mm256_and_si256(first, second), final)));
        std::ptrdiff_t starts = last - at + 1;
        if (starts < 32) mask &= (1u << starts) - 1;
        for (; mask != 0; mask &= mask - 1) {
            const char* hit = at + std::countr_zero(mask);
            if (InnerMatches(search, hit)) return hit;
        }
    }
    return FindKeywordSse2(search, at, end, limit);
}

__attribute__((target("avx512bw,popcnt"))) MarkedWords MarkWordsAvx512(const char* data, size_t word,
                                                                       size_t full_words, MarkedWords marked) {
    const __m512i cr = _mm512_set1_epi8('\r'), lf = _mm512_set1_epi8('\n'), space = _mm512_set1_epi8(' ');
    for (; word < full_words; ++word) {
        const char* at = data + word * 64;
        __m512i bytes = _mm512_loadu_si512(at), before = _mm512_loadu_si512(at - 1);
        __mmask64 is_lf = _mm512_cmpeq_epi8_mask(bytes, lf);
        __mmask64 cr_before = _mm512_cmpeq_epi8_mask(before, cr);
        // _kandn_mask64 inverts its first operand, so this is an LF before, or a CR before a byte
        // that is not itself an LF.
        __mmask64 start = _kor_mask64(_mm512_cmpeq_epi8_mask(before, lf), _kandn_mask64(is_lf, cr_before));
        // Compares only under `start`, so the result is already the starts that are low, with no
        // separate AND.
        __mmask64 odd = _mm512_mask_cmple_epu8_mask(start, bytes, space);
        // The counts ride in the scalar units beside the compares.
        marked.Keep(word, _kor_mask64(_mm512_cmpeq_epi8_mask(bytes, cr), _kandn_mask64(cr_before, is_lf)), odd);
    }
    return marked;
}

__attribute__((target("avx512bw"))) const char* FindKeywordAvx512(const KeywordSearch& search, const char* begin,
                                                                 const char* end, const char* limit) {
    size_t size = search.Text.size();
    const char* last = end - size;
    const __m512i first_fold = _mm512_set1_epi8(static_cast<char>(search.FirstFold));
    const __m512i first_want = _mm512_set1_epi8(static_cast<char>(search.FirstWant));
    const __m512i second_fold = _mm512_set1_epi8(static_cast<char>(search.SecondFold));
    const __m512i second_want = _mm512_set1_epi8(static_cast<char>(search.SecondWant));
    const __m512i last_fold = _mm512_set1_epi8(static_cast<char>(search.LastFold));
    const __m512i last_want = _mm512_set1_epi8(static_cast<char>(search.LastWant));
    const size_t second_at = size >= 3 ? 1 : 0;
    // Blocks of 64 start positions that all lie before `last` and read nothing
    // at `limit`; the rest goes to the narrower steps.
    const std::ptrdiff_t blocks = std::min(last - begin + 1, limit - begin - static_cast<std::ptrdiff_t>(size) + 1) / 64;
    const char* at = begin;
    // With 200 starts and ample room before `limit`, three blocks cover 192 and the other 8 go on
    // to the AVX2 form. As no block reaches beyond `last`, the mask needs no trimming. A negative
    // count, when `limit` is close, becomes none.
    for (const char* blocks_end = begin + std::max<std::ptrdiff_t>(blocks, 0) * 64; at < blocks_end; at += 64) {
        __mmask64 mask = _mm512_cmpeq_epi8_mask(_mm512_or_si512(_mm512_loadu_si512(at), first_fold), first_want);
        // Each further compare keeps only the positions that passed the ones before it.
        mask = _mm512_mask_cmpeq_epi8_mask(mask, _mm512_or_si512(_mm512_loadu_si512(at + second_at), second_fold),
                                           second_want);
        mask = _mm512_mask_cmpeq_epi8_mask(mask, _mm512_or_si512(_mm512_loadu_si512(at + size - 1), last_fold),
                                           last_want);
        for (; mask != 0; mask &= mask - 1) {
            const char* hit = at + std::countr_zero(static_cast<std::uint64_t>(mask));
            if (InnerMatches(search, hit)) return hit;
        }
    }
    return FindKeywordAvx2(search, at, end, limit);
}

// The widest steps this machine takes: 64 bytes with AVX-512BW, 32 with AVX2, else 16.
int MachineWidth() {
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx512bw")) return 64;
    return __builtin_cpu_supports("avx2") ? 32 : 16;
}

// The order of these three matters: ScanWidth copies the width before it, and MachinePopcount asks
// for a feature after MachineWidth has set up the processor data.
const int MachineScanWidth = MachineWidth();
int ScanWidth = MachineScanWidth;
const bool MachinePopcount = __builtin_cpu_supports("popcnt");

// NthMarkIn is inlined into this body, so its popcounts become the machine instruction; CountMarks
// calls it only when MachinePopcount holds.
__attribute__((target("popcnt"))) size_t NthMarkPopcount(const std::uint64_t* bits, size_t from, int n) {
    return NthMarkIn(bits, from, n);
}

#endif

}  // namespace

void LimitScanWidth(int bytes) {
#if defined(BV_SCAN_WIDE)
    // The cap is taken from the machine's width, not the current one, so a later call may raise it
    // again. Only exactly 64 and 32 select a wide form: a limit of 48 on a 64-byte machine runs
    // the 16-byte one.
    ScanWidth = std::min(bytes, MachineScanWidth);
#else
    (void)bytes;
#endif
}

// Gives the position of the first CR or LF, or `end` when there is none or the range is empty.
const char* FindLineEndPortable(const char* begin, const char* end) {
    while (begin < end && !IsLineEnd(*begin)) ++begin;
    return begin;
}

const char* FindLineEnd(const char* begin, const char* end) {
#if defined(__SSE2__)
    const char* at = begin;
    for (; end - at >= 32; at += 32) {
        // The second block's 16 bits go above the first's, so the lowest set bit is the earliest
        // line end of all 32 bytes.
        unsigned mask = LineEndMask(Load(at)) | (LineEndMask(Load(at + 16)) << 16);
        if (mask != 0) return at + std::countr_zero(mask);
    }
    // At most one such step is left, then fewer than 16 bytes go singly; no load reaches past
    // `end`.
    for (; end - at >= 16; at += 16) {
        unsigned mask = LineEndMask(Load(at));
        if (mask != 0) return at + std::countr_zero(mask);
    }
    return FindLineEndPortable(at, end);
#else
    return FindLineEndPortable(begin, end);
#endif
}

// States the marking rules one byte at a time. A line is taken to begin at `from`, and a CR just
// before it is not looked at, so an LF at `from` is a stop.
void MarkLinesPortable(const char* data, size_t from, size_t to, std::uint64_t* stops, std::uint64_t* odd_starts,
                       std::uint32_t* ranks) {
    if (from >= to) return;
    for (size_t word = from / 64; word < (to + 63) / 64; ++word) stops[word] = odd_starts[word] = 0;
    // The ranks have one entry more than the bitmaps, for the total.
    for (size_t word = from / 64; word <= (to + 63) / 64; ++word) ranks[word] = 0;
    bool starts = true;
    for (size_t i = from; i < to; ++i) {
        char c = data[i];
        std::uint64_t bit = std::uint64_t{1} << (i % 64);
        if (starts && static_cast<unsigned char>(c) <= ' ') odd_starts[i / 64] |= bit;
        if (c == '\r' || (c == '\n' && !(i > from && data[i - 1] == '\r'))) stops[i / 64] |= bit;
        // A CR followed by an LF leaves the start of the next line to the LF.
        starts = c == '\n' || (c == '\r' && !(i + 1 < to && data[i + 1] == '\n'));
        // A stop counts in the rank of each later word: one at byte 70 with `to` at 200 adds to
        // ranks 2, 3 and 4.
        if (stops[i / 64] & bit)
            for (size_t word = i / 64 + 1; word <= (to + 63) / 64; ++word) ++ranks[word];
    }
}

// Writes the bitmap words from that of `from` up to that of the last byte, and one rank more;
// earlier words keep what they held. Returns whether any line begins with a low byte. An empty
// range writes nothing, so the arrays then still hold their old marks.
bool MarkLines(const char* data, size_t from, size_t to, std::uint64_t* stops, std::uint64_t* odd_starts,
               std::uint32_t* ranks) {
    if (from >= to) return false;
    MarkedWords marked{stops, odd_starts, ranks};
    // The first word, where a line begins at `from`, and a last word that the
    // bytes do not fill, byte by byte.
    auto mark_alone = [&](size_t word, size_t first_bit, std::uint64_t other_starts) {
        const char* at = data + word * 64;
        size_t count = std::min<size_t>(64, to - word * 64);
        // The bits of this word that lie in the range: for `from` 70 and `to` 100, word 1 keeps
        // bits 6 to 35. A full word skips the second mask, as a shift by 64 is undefined.
        std::uint64_t inside = ~std::uint64_t{0} << first_bit;
        if (count < 64) inside &= (std::uint64_t{1} << count) - 1;
        ByteClasses classes = ClassesPortable(at, count);
        // The classes are cut before MarksOf shifts them, or a CR just before `from` in the same
        // word would swallow an LF at `from`.
        classes.Cr &= inside;
        classes.Lf &= inside;
        classes.Low &= inside;
        bool ours = word * 64 > from;  // the byte before the word is one of the marked ones
        WordMarks marks = MarksOf(classes, ours && at[-1] == '\r', ours && at[-1] == '\n', other_starts);
        marked.Keep(word, marks.Stops & inside, marks.OddStarts & inside);
    };
    size_t word = from / 64;
    const size_t full_words = to / 64;
    // For `from` 10 and `to` 200, word 0 is done here, words 1 and 2 in wide steps, and word 3
    // with its 8 bytes alone again.
    mark_alone(word, from % 64, std::uint64_t{1} << (from % 64));
    ++word;
    if (word < full_words) {
#if defined(BV_SCAN_WIDE)
        if (ScanWidth == 64) {
            marked = MarkWordsAvx512(data, word, full_words, marked);
        } else if (ScanWidth == 32) {
            marked = MarkWordsAvx2(data, word, full_words, marked);
        } else
#endif
        {
#if defined(__SSE2__)
            marked = MarkWordsSse2(data, word, full_words, marked);
#else
            marked = MarkWordsPortable(data, word, full_words, marked);
#endif
        }
        word = full_words;
    }
    // When `from` and `to` share a word, `word` is already past full_words, so that word is not
    // kept twice.
    if (word == full_words && to % 64 != 0) mark_alone(word, 0, 0);
    // The closing rank lets MarksBefore answer for `to` even when it falls on a word boundary.
    ranks[(to + 63) / 64] = marked.Counted;
    return marked.Any != 0;
}

// Gives the first mark in [from, to), or `to` when there is none.
size_t FirstMark(const std::uint64_t* bits, size_t from, size_t to) {
    if (from >= to) return to;
    size_t word = from / 64;
    std::uint64_t found = bits[word] & (~std::uint64_t{0} << (from % 64));
    size_t words = (to + 63) / 64;
    while (found == 0) {
        if (++word >= words) return to;
        found = bits[word];
    }
    // The last word may hold marks beyond the range: with `to` 70 and the first mark at 90, the
    // answer is 70.
    return std::min(to, word * 64 + static_cast<size_t>(std::countr_zero(found)));
}

// Fills `marks` from the highest position down, so marks[0] is the last mark, and returns how many
// it found. The range must not be empty, because to - 1 is taken at once.
size_t LastMarks(const std::uint64_t* bits, size_t from, size_t to, size_t most, size_t* marks) {
    size_t found = 0;
    size_t word = (to - 1) / 64;
    // Drops the bits from `to` on: for `to` 70 the shift is 58, which leaves bits 0 to 5 of word
    // 1.
    std::uint64_t left = bits[word] & (~std::uint64_t{0} >> (63 - (to - 1) % 64));
    for (;;) {
        if (word == from / 64) left &= ~std::uint64_t{0} << (from % 64);
        for (; left != 0 && found < most; ++found) {
            int bit = 63 - std::countl_zero(left);
            marks[found] = word * 64 + static_cast<size_t>(bit);
            left &= ~(std::uint64_t{1} << bit);
        }
        if (found == most || word == from / 64) return found;
        left = bits[--word];
    }
}

size_t MarksBefore(const std::uint64_t* bits, const std::uint32_t* ranks, size_t at) {
    size_t word = at / 64, bit = at % 64;
    size_t before = ranks[word];
    // Only the bits below `at` are added to the word's rank: for 130, the rank of word 2 and its
    // bits 0 and 1. On a boundary the bitmap is not read, as `at` may then lie just past its last
    // word.
    if (bit != 0) before += static_cast<size_t>(std::popcount(bits[word] & ((std::uint64_t{1} << bit) - 1)));
    return before;
}

// Counts the marks in [from, to) but no more than `most`, and sets `last` to the final one
// counted; with none, `last` is left alone. `most` must be at least 1 and `from` no later than
// `to`.
int CountMarks(const std::uint64_t* bits, const std::uint32_t* ranks, size_t from, size_t to, int most,
               size_t& last) {
    // Fewer than wanted: the ranks count them, and only the last is looked for.
    size_t marks = MarksBefore(bits, ranks, to) - MarksBefore(bits, ranks, from);
    if (marks < static_cast<size_t>(most)) {
        if (marks > 0) LastMarks(bits, from, to, 1, &last);
        return static_cast<int>(marks);
    }
#if defined(BV_SCAN_WIDE)
    // At least `most` marks are known to lie in the range here, which is what NthMarkIn relies on
    // to stop. With 10 marks and `most` 4, `last` is the fourth.
    last = MachinePopcount ? NthMarkPopcount(bits, from, most) : NthMarkIn(bits, from, most);
#else
    last = NthMarkIn(bits, from, most);
#endif
    return most;
}

// Works out the masks the block compares use. The text is kept as given, so it must already be in
// upper case. An empty keyword leaves the fields at their defaults, and the searches then find
// nothing.
KeywordSearch PrepareKeywordSearch(std::string_view keyword) {
    KeywordSearch search;
    search.Text = std::string(keyword);
    if (keyword.empty()) return search;
    search.FirstFold = FoldOf(keyword.front());
    search.FirstWant = static_cast<unsigned char>(keyword.front() | search.FirstFold);
    search.LastFold = FoldOf(keyword.back());
    search.LastWant = static_cast<unsigned char>(keyword.back() | search.LastFold);
    char second = keyword.size() >= 3 ? keyword[1] : keyword.front();
    search.SecondFold = FoldOf(second);
    search.SecondWant = static_cast<unsigned char>(second | search.SecondFold);
    return search;
}

const char* FindKeywordPortable(const KeywordSearch& search, const char* begin, const char* end) {
    size_t size = search.Text.size();
    // Also keeps end - size from falling before `begin`.
    if (size == 0 || end - begin < static_cast<std::ptrdiff_t>(size)) return end;
    return FindKeywordFrom(search, begin, end - size, end);
}

// Gives the earliest match that lies whole in [begin, end), or `end`. The bytes from `end` up to
// `limit` must be readable but are never part of a match; with `limit` equal to `end`, the final
// starts are just tried one by one.
const char* FindKeyword(const KeywordSearch& search, const char* begin, const char* end, const char* limit) {
    size_t size = search.Text.size();
    if (size == 0 || end - begin < static_cast<std::ptrdiff_t>(size)) return end;
#if defined(BV_SCAN_WIDE)
    if (ScanWidth == 64) return FindKeywordAvx512(search, begin, end, limit);
    if (ScanWidth == 32) return FindKeywordAvx2(search, begin, end, limit);
#endif
#if defined(__SSE2__)
    return FindKeywordSse2(search, begin, end, limit);
#else
    (void)limit;
    return FindKeywordPortable(search, begin, end);
#endif
}
