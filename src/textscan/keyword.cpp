/*
 * Searches a byte range for a keyword and counts its occurrences. PrepareKeywordSearch works out
 * the comparison bytes once, and the searches then only read them. FindKeyword starts with the
 * widest vector step allowed and passes the rest of the range to narrower ones, down to single
 * positions. A match must lie wholly before `end`, but the vector steps may read on as far as
 * `limit`, so the memory up to there has to be readable. The public searches return `end` when
 * nothing is found.
 */
#include "textscan/keyword.h"

#include <algorithm>
#include <bit>
#include <cstdint>

#include "textscan/scan_width.h"
#include "textscan/scan_width_testing.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
// Says only that the wide forms can be compiled; ScanWidth() decides at run time whether they are
// used.
#define BV_SCAN_WIDE 1
#include <immintrin.h>
#endif

namespace {

constexpr char FormFeed = 12;
constexpr char Escape = 27;

// The bit that makes an upper-case keyword letter match both cases: for 'A', 0x41 and 0x61 both
// give 0x61 once 0x20 is set. Other characters get 0 and are compared as they are.
unsigned char FoldOf(char c) { return c >= 'A' && c <= 'Z' ? 0x20 : 0; }

// Everything of the keyword but its first and last character, at `at`.
inline bool InnerMatches(const KeywordSearch& search, const char* at) {
    const std::string& keyword = search.Text;
    // Written as j + 1 < size so that keywords of one or two characters have no inner part and
    // match at once.
    for (size_t j = 1; j + 1 < keyword.size(); ++j)
        if (!KeywordByteMatches(static_cast<unsigned char>(at[j]), static_cast<unsigned char>(keyword[j]))) return false;
    return true;
}

// Needs a keyword of at least one character and its full length readable at `at`. The two end
// characters are tested first, as they rule out most places cheaply.
inline bool MatchesAt(const KeywordSearch& search, const char* at) {
    size_t size = search.Text.size();
    return (static_cast<unsigned char>(at[0]) | search.FirstFold) == search.FirstWant &&
           (static_cast<unsigned char>(at[size - 1]) | search.LastFold) == search.LastWant && InnerMatches(search, at);
}

// The start positions [at, last] one at a time.
const char* FindKeywordFrom(const KeywordSearch& search, const char* at, const char* last, const char* end) {
    // `last` is itself a possible start. When a vector step has already gone past it, the loop
    // does not run and the answer is `end`.
    for (; at <= last; ++at)
        if (MatchesAt(search, at)) return at;
    return end;
}

// A keyword with a space, as counted: a form feed or an escape matches the space.
bool OccursAt(const KeywordSearch& search, const char* at) {
    const std::string& keyword = search.Text;
    for (size_t j = 0; j < keyword.size(); ++j) {
        char c = at[j];
        // The text's byte is changed, not the keyword's: "GO TO" is found where the text has a
        // form feed between the two words.
        if (c == FormFeed || c == Escape) c = ' ';
        if (!KeywordByteMatches(static_cast<unsigned char>(c), static_cast<unsigned char>(keyword[j]))) return false;
    }
    return true;
}

// The vector steps of the search: at each block of start positions the
// keyword's first, second and last character are tested at once, and only
// where all match are the others compared. A form's lanes (below) carry its
// target, so the loop is compiled for each form it is inlined into. `at` is
// left where the narrower steps go on; null when the keyword is not found.
template <class Lanes>
[[gnu::always_inline]] inline const char* FindKeywordBy(const Lanes& lanes, const KeywordSearch& search,
                                                        const char*& at, const char* end, const char* limit) {
    const size_t size = search.Text.size();
    const char* last = end - size;
    // The furthest load begins at the keyword's last character. With 5 characters and a width of
    // 16 it covers at + 4 to at + 19, so 20 bytes must be readable.
    for (; at <= last && limit - at >= static_cast<std::ptrdiff_t>(size + Lanes::Width - 1); at += Lanes::Width) {
        auto mask = lanes.Candidates(at);
        const std::ptrdiff_t starts = last - at + 1;
        // Drops starts whose match would run past `end`: with 3 left, only the low three bits
        // stay. The test also keeps the shift below the width of the mask's type.
        if (starts < Lanes::Width) mask &= (decltype(mask){1} << starts) - 1;
        // Takes the lowest bit first, so the earliest match wins: a mask of binary 1010 tries at +
        // 1, then at + 3.
        for (; mask != 0; mask &= mask - 1) {
            const char* hit = at + std::countr_zero(mask);
            if (InnerMatches(search, hit)) return hit;
        }
    }
    return nullptr;
}

#if defined(__SSE2__)

// Each vector repeats one fold or wanted byte 16 times, so that 16 starts are tested together. The
// keyword must not be empty, since LastAt is its size less one.
struct Sse2Lanes {
    static constexpr int Width = 16;
    __m128i FirstFold, FirstWant, SecondFold, SecondWant, LastFold, LastWant;
    // A keyword shorter than three characters has no inner second one. SecondAt is then 0 and
    // PrepareKeywordSearch supplies the first character again, so the second test repeats the
    // first.
    size_t SecondAt, LastAt;

    explicit Sse2Lanes(const KeywordSearch& search)
        : FirstFold(_mm_set1_epi8(static_cast<char>(search.FirstFold))),
          FirstWant(_mm_set1_epi8(static_cast<char>(search.FirstWant))),
          SecondFold(_mm_set1_epi8(static_cast<char>(search.SecondFold))),
          SecondWant(_mm_set1_epi8(static_cast<char>(search.SecondWant))),
          LastFold(_mm_set1_epi8(static_cast<char>(search.LastFold))),
          LastWant(_mm_set1_epi8(static_cast<char>(search.LastWant))),
          SecondAt(search.Text.size() >= 3 ? 1 : 0),
          LastAt(search.Text.size() - 1) {}
    static __m128i Load(const char* at) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at)); }
    // Bit i of the result stands for the start at + i and is set when all three characters match
    // there.
    unsigned Candidates(const char* at) const {
        __m128i first = _mm_cmpeq_epi8(_mm_or_si128(Load(at), FirstFold), FirstWant);
        __m128i second = _mm_cmpeq_epi8(_mm_or_si128(Load(at + SecondAt), SecondFold), SecondWant);
        __m128i final = _mm_cmpeq_epi8(_mm_or_si128(Load(at + LastAt), LastFold), LastWant);
        return static_cast<unsigned>(_mm_movemask_epi8(_mm_and_si128(_mm_and_si128(first, second), final)));
    }
};

const char* FindKeywordSse2(const KeywordSearch& search, const char* begin, const char* end, const char* limit) {
    const char* at = begin;
    // Null means only that the vector steps found nothing; the positions they left over are still
    // to be tried one by one.
    if (const char* hit = FindKeywordBy(Sse2Lanes(search), search, at, end, limit)) return hit;
    return FindKeywordFrom(search, at, end - search.Text.size(), end);
}

#endif

#if defined(BV_SCAN_WIDE)

// The same test on 32 starts. The target attribute lets these functions use AVX2 in a build that
// does not assume it, so they may run only on a processor that has it.
struct Avx2Lanes {
    static constexpr int Width = 32;
    __m256i FirstFold, FirstWant, SecondFold, SecondWant, LastFold, LastWant;
    size_t SecondAt, LastAt;

    __attribute__((target("avx2"))) explicit Avx2Lanes(const KeywordSearch& search)
        : FirstFold(_mm256_set1_epi8(static_cast<char>(search.FirstFold))),
          FirstWant(_mm256_set1_epi8(static_cast<char>(search.FirstWant))),
          SecondFold(_mm256_set1_epi8(static_cast<char>(search.SecondFold))),
          SecondWant(_mm256_set1_epi8(static_cast<char>(search.SecondWant))),
          LastFold(_mm256_set1_epi8(static_cast<char>(search.LastFold))),
          LastWant(_mm256_set1_epi8(static_cast<char>(search.LastWant))),
          SecondAt(search.Text.size() >= 3 ? 1 : 0),
          LastAt(search.Text.size() - 1) {}
    __attribute__((target("avx2"))) unsigned Candidates(const char* at) const {
        __m256i head = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
        __m256i next = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + SecondAt));
        __m256i tail = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + LastAt));
        __m256i first = _mm256_cmpeq_epi8(_mm256_or_si256(head, FirstFold), FirstWant);
        __m256i second = _mm256_cmpeq_epi8(_mm256_or_si256(next, SecondFold), SecondWant);
        __m256i final = _mm256_cmpeq_epi8(_mm256_or_si256(tail, LastFold), LastWant);
        // The cast makes the 32nd start an ordinary top bit instead of a sign.
        return static_cast<unsigned>(_mm256_movemask_epi8(_mm256_and_si256(_mm256_and_si256(first, second), final)));
    }
};

__attribute__((target("avx2"))) const char* FindKeywordAvx2(const KeywordSearch& search, const char* begin,
                                                           const char* end, const char* limit) {
    const char* at = begin;
    if (const char* hit = FindKeywordBy(Avx2Lanes(search), search, at, end, limit)) return hit;
    // Continues from where `at` was left, not from `begin`, so blocks already searched are not
    // searched again.
    return FindKeywordSse2(search, at, end, limit);
}

struct Avx512Lanes {
    static constexpr int Width = 64;
    __m512i FirstFold, FirstWant, SecondFold, SecondWant, LastFold, LastWant;
    size_t SecondAt, LastAt;

    __attribute__((target("avx512bw"))) explicit Avx512Lanes(const KeywordSearch& search)
        : FirstFold(_mm512_set1_epi8(static_cast<char>(search.FirstFold))),
          FirstWant(_mm512_set1_epi8(static_cast<char>(search.FirstWant))),
          SecondFold(_mm512_set1_epi8(static_cast<char>(search.SecondFold))),
          SecondWant(_mm512_set1_epi8(static_cast<char>(search.SecondWant))),
          LastFold(_mm512_set1_epi8(static_cast<char>(search.LastFold))),
          LastWant(_mm512_set1_epi8(static_cast<char>(search.LastWant))),
          SecondAt(search.Text.size() >= 3 ? 1 : 0),
          LastAt(search.Text.size() - 1) {}
    // Here a comparison yields the bit mask directly, and each later one keeps only the starts
    // that passed before. The loads are still a full 64 bytes, so the bound on `limit` holds here
    // too.
    __attribute__((target("avx512bw"))) std::uint64_t Candidates(const char* at) const {
        __mmask64 mask = _mm512_cmpeq_epi8_mask(_mm512_or_si512(_mm512_loadu_si512(at), FirstFold), FirstWant);
        mask = _mm512_mask_cmpeq_epi8_mask(mask, _mm512_or_si512(_mm512_loadu_si512(at + SecondAt), SecondFold),
                                           SecondWant);
        mask = _mm512_mask_cmpeq_epi8_mask(mask, _mm512_or_si512(_mm512_loadu_si512(at + LastAt), LastFold),
                                           LastWant);
        return static_cast<std::uint64_t>(mask);
    }
};

__attribute__((target("avx512bw"))) const char* FindKeywordAvx512(const KeywordSearch& search, const char* begin,
                                                                 const char* end, const char* limit) {
    const char* at = begin;
    if (const char* hit = FindKeywordBy(Avx512Lanes(search), search, at, end, limit)) return hit;
    // For a keyword of 4 characters a 64-wide step needs 67 readable bytes, a 32-wide one 35 and a
    // 16-wide one 19; the tail thus falls through the narrower forms.
    return FindKeywordAvx2(search, at, end, limit);
}

#endif

}  // namespace

KeywordSearch PrepareKeywordSearch(std::string_view keyword) {
    KeywordSearch search;
    search.Text = std::string(keyword);
    // An empty keyword keeps the default fields. The searches test for it themselves, as front()
    // and back() need a character.
    if (keyword.empty()) return search;
    search.FirstFold = FoldOf(keyword.front());
    search.FirstWant = static_cast<unsigned char>(keyword.front() | search.FirstFold);
    search.LastFold = FoldOf(keyword.back());
    search.LastWant = static_cast<unsigned char>(keyword.back() | search.LastFold);
    char second = keyword.size() >= 3 ? keyword[1] : keyword.front();
    search.SecondFold = FoldOf(second);
    search.SecondWant = static_cast<unsigned char>(second | search.SecondFold);
    search.Marked = static_cast<int>(std::min<size_t>(keyword.size(), MarkedKeywordCharacters));
    for (int j = 0; j < search.Marked; ++j) {
        search.Fold[j] = FoldOf(keyword[static_cast<size_t>(j)]);
        search.Want[j] = static_cast<unsigned char>(keyword[static_cast<size_t>(j)] | search.Fold[j]);
    }
    search.HasBlank = keyword.find(' ') != std::string_view::npos;
    // Looks for a beginning of the keyword that is also its end, which lets two occurrences share
    // characters: "ABA" has "A" and overlaps itself in "ABABA", while "ABC" has none.
    for (size_t border = 1; border < keyword.size() && !search.Overlaps; ++border)
        search.Overlaps = keyword.substr(0, border) == keyword.substr(keyword.size() - border);
    return search;
}

const char* FindKeywordPortable(const KeywordSearch& search, const char* begin, const char* end) {
    size_t size = search.Text.size();
    // Checked before end - size is formed, which would otherwise point before `begin`.
    if (size == 0 || end - begin < static_cast<std::ptrdiff_t>(size)) return end;
    return FindKeywordFrom(search, begin, end - size, end);
}

const char* FindKeyword(const KeywordSearch& search, const char* begin, const char* end, const char* limit) {
    return FindKeywordOfWidth(ScanWidth(), search, begin, end, limit);
}

const char* FindKeywordOfWidth(int width, const KeywordSearch& search, const char* begin, const char* end,
                               const char* limit) {
    size_t size = search.Text.size();
    if (size == 0 || end - begin < static_cast<std::ptrdiff_t>(size)) return end;
#if defined(BV_SCAN_WIDE)
    // A width above ScanWidth() is lowered to it, so a caller cannot ask for wider instructions
    // than that allows. Widths other than 64 and 32 take the narrow path below.
    width = std::min(width, ScanWidth());
    if (width == 64) return FindKeywordAvx512(search, begin, end, limit);
    if (width == 32) return FindKeywordAvx2(search, begin, end, limit);
#else
    (void)width;
#endif
#if defined(__SSE2__)
    return FindKeywordSse2(search, begin, end, limit);
#else
    (void)limit;
    return FindKeywordPortable(search, begin, end);
#endif
}

const char* FindOccurrence(const KeywordSearch& search, const char* begin, const char* end, const char* limit) {
    // The vector steps compare a space exactly and would miss a form feed or an escape in its
    // place, so keywords with a blank are tried position by position.
    if (!search.HasBlank) return FindKeyword(search, begin, end, limit);
    size_t size = search.Text.size();
    if (end - begin < static_cast<std::ptrdiff_t>(size)) return end;
    for (const char* at = begin; at <= end - size; ++at)
        if (OccursAt(search, at)) return at;
    return end;
}

// Counts occurrences that do not overlap, as the search resumes behind each hit: "AA" is counted
// twice in "AAAA", not three times. A hit ends no later than `end`, so the new start never passes
// it.
long long CountOccurrences(const KeywordSearch& search, const char* begin, const char* end, const char* limit) {
    long long count = 0;
    if (search.Text.empty()) return 0;
    for (const char* hit = FindOccurrence(search, begin, end, limit); hit != end;
         hit = FindOccurrence(search, hit + search.Text.size(), end, limit))
        ++count;
    return count;
}
