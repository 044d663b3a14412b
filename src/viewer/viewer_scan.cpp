#include "viewer/viewer_scan.h"

#include <algorithm>
#include <bit>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define BV_SCAN_WIDE 1
#include <immintrin.h>
#endif

namespace {

// Only ASCII letters change: the viewer's upper case is the DOS one of its keys.
inline unsigned char Upper(unsigned char c) { return c >= 'a' && c <= 'z' ? static_cast<unsigned char>(c - 32) : c; }

unsigned char FoldOf(char c) { return c >= 'A' && c <= 'Z' ? 0x20 : 0; }

inline bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }

// Everything of the keyword but its first and last character, at `at`.
inline bool InnerMatches(const KeywordSearch& search, const char* at) {
    const std::string& keyword = search.Text;
    for (size_t j = 1; j + 1 < keyword.size(); ++j)
        if (Upper(static_cast<unsigned char>(at[j])) != static_cast<unsigned char>(keyword[j])) return false;
    return true;
}

inline bool MatchesAt(const KeywordSearch& search, const char* at) {
    size_t size = search.Text.size();
    return (static_cast<unsigned char>(at[0]) | search.FirstFold) == search.FirstWant &&
           (static_cast<unsigned char>(at[size - 1]) | search.LastFold) == search.LastWant && InnerMatches(search, at);
}

// The start positions [at, last] one at a time.
const char* FindKeywordFrom(const KeywordSearch& search, const char* at, const char* last, const char* end) {
    for (; at <= last; ++at)
        if (MatchesAt(search, at)) return at;
    return end;
}

std::uint64_t LineEndBitsPortable(const char* at, size_t count) {
    std::uint64_t bits = 0;
    for (size_t i = 0; i < count; ++i)
        if (IsLineEnd(at[i])) bits |= std::uint64_t{1} << i;
    return bits;
}

#if defined(__SSE2__)

inline __m128i Load(const char* at) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at)); }

inline unsigned LineEndMask(__m128i bytes) {
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    return static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(bytes, cr), _mm_cmpeq_epi8(bytes, lf))));
}

void MarkLineEndsSse2(const char* data, size_t word, size_t full_words, std::uint64_t* bits) {
    for (; word < full_words; ++word) {
        const char* at = data + word * 64;
        bits[word] = std::uint64_t{LineEndMask(Load(at))} | std::uint64_t{LineEndMask(Load(at + 16))} << 16 |
                     std::uint64_t{LineEndMask(Load(at + 32))} << 32 | std::uint64_t{LineEndMask(Load(at + 48))} << 48;
    }
}

// Each start position of a 16-byte block is tested at once on the keyword's
// first, second and last character; only where all match are the others compared.
const char* FindKeywordSse2(const KeywordSearch& search, const char* begin, const char* end, const char* limit) {
    size_t size = search.Text.size();
    const char* last = end - size;
    const __m128i first_fold = _mm_set1_epi8(static_cast<char>(search.FirstFold));
    const __m128i first_want = _mm_set1_epi8(static_cast<char>(search.FirstWant));
    const __m128i last_fold = _mm_set1_epi8(static_cast<char>(search.LastFold));
    const __m128i last_want = _mm_set1_epi8(static_cast<char>(search.LastWant));
    const __m128i second_fold = _mm_set1_epi8(static_cast<char>(search.SecondFold));
    const __m128i second_want = _mm_set1_epi8(static_cast<char>(search.SecondWant));
    const size_t second_at = size >= 3 ? 1 : 0;
    const char* at = begin;
    for (; at <= last && limit - at >= static_cast<std::ptrdiff_t>(size + 15); at += 16) {
        __m128i first = _mm_cmpeq_epi8(_mm_or_si128(Load(at), first_fold), first_want);
        __m128i second = _mm_cmpeq_epi8(_mm_or_si128(Load(at + second_at), second_fold), second_want);
        __m128i final = _mm_cmpeq_epi8(_mm_or_si128(Load(at + size - 1), last_fold), last_want);
        unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_and_si128(_mm_and_si128(first, second), final)));
        std::ptrdiff_t starts = last - at + 1;
        if (starts < 16) mask &= (1u << starts) - 1;
        for (; mask != 0; mask &= mask - 1) {
            const char* hit = at + std::countr_zero(mask);
            if (InnerMatches(search, hit)) return hit;
        }
    }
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

__attribute__((target("avx2"))) void MarkLineEndsAvx2(const char* data, size_t word, size_t full_words,
                                                     std::uint64_t* bits) {
    for (; word < full_words; ++word) {
        const char* at = data + word * 64;
        bits[word] = std::uint64_t{LineEndMask32(at)} | std::uint64_t{LineEndMask32(at + 32)} << 32;
    }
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

__attribute__((target("avx512bw"))) void MarkLineEndsAvx512(const char* data, size_t word, size_t full_words,
                                                           std::uint64_t* bits) {
    const __m512i cr = _mm512_set1_epi8('\r');
    const __m512i lf = _mm512_set1_epi8('\n');
    for (; word < full_words; ++word) {
        __m512i bytes = _mm512_loadu_si512(data + word * 64);
        bits[word] = _mm512_cmpeq_epi8_mask(bytes, cr) | _mm512_cmpeq_epi8_mask(bytes, lf);
    }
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
    const char* at = begin;
    for (; at <= last && limit - at >= static_cast<std::ptrdiff_t>(size + 63); at += 64) {
        __mmask64 mask = _mm512_cmpeq_epi8_mask(_mm512_or_si512(_mm512_loadu_si512(at), first_fold), first_want);
        mask = _mm512_mask_cmpeq_epi8_mask(mask, _mm512_or_si512(_mm512_loadu_si512(at + second_at), second_fold),
                                           second_want);
        mask = _mm512_mask_cmpeq_epi8_mask(mask, _mm512_or_si512(_mm512_loadu_si512(at + size - 1), last_fold),
                                           last_want);
        std::ptrdiff_t starts = last - at + 1;
        if (starts < 64) mask &= (std::uint64_t{1} << starts) - 1;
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

const int MachineScanWidth = MachineWidth();
int ScanWidth = MachineScanWidth;

#endif

}  // namespace

void LimitScanWidth(int bytes) {
#if defined(BV_SCAN_WIDE)
    ScanWidth = std::min(bytes, MachineScanWidth);
#else
    (void)bytes;
#endif
}

const char* FindLineEndPortable(const char* begin, const char* end) {
    while (begin < end && !IsLineEnd(*begin)) ++begin;
    return begin;
}

const char* FindLineEnd(const char* begin, const char* end) {
#if defined(__SSE2__)
    const char* at = begin;
    for (; end - at >= 32; at += 32) {
        unsigned mask = LineEndMask(Load(at)) | (LineEndMask(Load(at + 16)) << 16);
        if (mask != 0) return at + std::countr_zero(mask);
    }
    for (; end - at >= 16; at += 16) {
        unsigned mask = LineEndMask(Load(at));
        if (mask != 0) return at + std::countr_zero(mask);
    }
    return FindLineEndPortable(at, end);
#else
    return FindLineEndPortable(begin, end);
#endif
}

void MarkLineEnds(const char* data, size_t from, size_t to, std::uint64_t* bits) {
    size_t word = from / 64;
    size_t full_words = to / 64;
#if defined(BV_SCAN_WIDE)
    if (ScanWidth == 64) {
        MarkLineEndsAvx512(data, word, full_words, bits);
        word = std::max(word, full_words);
    } else if (ScanWidth == 32) {
        MarkLineEndsAvx2(data, word, full_words, bits);
        word = std::max(word, full_words);
    }
#endif
#if defined(__SSE2__)
    MarkLineEndsSse2(data, word, full_words, bits);
    word = std::max(word, full_words);
#endif
    for (; word < full_words; ++word) bits[word] = LineEndBitsPortable(data + word * 64, 64);
    if (to % 64 != 0 && word == full_words) bits[word] = LineEndBitsPortable(data + word * 64, to % 64);
}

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
    if (size == 0 || end - begin < static_cast<std::ptrdiff_t>(size)) return end;
    return FindKeywordFrom(search, begin, end - size, end);
}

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
