// The vector forms of the marking: the byte classes of a word a vector at a
// time, its marks from them (MarkWordFully) in the scalar units beside.
#include "textscan/line_marks_vector.h"

#include <type_traits>

#include "textscan/line_end.h"
#include "textscan/line_marks_forms.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#endif

namespace {

// Calls `form` with the count of keyword characters compared, known when compiled.
template <class Form>
void WithMarkedCount(int marked, const Form& form) {
    // The switch sends each count it does not name to the form for 4, so if the constant grew,
    // longer keywords would be compared by too few characters. This stops the build instead.
    static_assert(MarkedKeywordCharacters == 4, "one form for each count of characters compared");
    switch (marked) {
        case 0: return form(std::integral_constant<int, 0>{});
        case 1: return form(std::integral_constant<int, 1>{});
        case 2: return form(std::integral_constant<int, 2>{});
        case 3: return form(std::integral_constant<int, 3>{});
        default: return form(std::integral_constant<int, 4>{});
    }
}

}  // namespace

#if defined(__SSE2__)

// K keyword characters compared, known when compiled, so their bytes stay in
// registers (in every form).
template <int K>
inline WordClasses ClassesSse2(const char* at, const __m128i* fold, const __m128i* want) {
    const __m128i cr = _mm_set1_epi8(CarriageReturn), lf = _mm_set1_epi8(LineFeed), space = _mm_set1_epi8(' ');
    // Bit i of each mask stands for at[i]. Four loads of 16 bytes fill the 64 bits: part 2 begins
    // at at + 32 and its results go to bits 32 to 47.
    WordClasses classes{0, 0, 0, 0};
    for (int part = 0; part < 4; ++part) {
        const char* from = at + 16 * part;
        __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
        const int shift = 16 * part;
        classes.Cr |= std::uint64_t{static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, cr)))} << shift;
        classes.Lf |= std::uint64_t{static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, lf)))} << shift;
        classes.Space |= std::uint64_t{static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, space)))}
                         << shift;
        if constexpr (K > 0) {
            // The fold byte is ORed into the text before the compare, so a fold of 0x20 makes 'K'
            // (0x4B) and 'k' (0x6B) both equal a want of 0x6B. A bit set in fold but clear in want
            // could never match.
            __m128i match = _mm_cmpeq_epi8(_mm_or_si128(bytes, fold[0]), want[0]);
#pragma GCC unroll 4
            // Character j is looked for j bytes further on, so bit i survives only where all K
            // bytes from at[i] match. With K = 4 the last part reads up to at[66], so K - 1 bytes
            // past the last word must be readable too.
            for (int j = 1; j < K; ++j) {
                __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + j));
                match = _mm_and_si128(match, _mm_cmpeq_epi8(_mm_or_si128(next, fold[j]), want[j]));
            }
            classes.Hits |= std::uint64_t{static_cast<unsigned>(_mm_movemask_epi8(match))} << shift;
        }
    }
    return classes;
}

template <int K>
void MarkWordsSse2K(const char* data, size_t words, const KeywordSearch& keyword, MarkRun& run) {
    // An array needs at least one element, so K = 0 gets one that is left unset; the code that
    // would read it is compiled out.
    __m128i fold[K > 0 ? K : 1], want[K > 0 ? K : 1];
    for (int j = 0; j < K; ++j) {
        fold[j] = _mm_set1_epi8(static_cast<char>(keyword.Fold[j]));
        want[j] = _mm_set1_epi8(static_cast<char>(keyword.Want[j]));
    }
    // MarkWordsBy takes the way of classing a word as a callable, so the vector forms share one
    // walk over the words and differ only in how the masks are made.
    MarkWordsBy([&](const char* at) { return ClassesSse2<K>(at, fold, want); }, data, words, run);
}

void MarkWordsSse2(const char* data, size_t words, const KeywordSearch& keyword, MarkRun& run) {
    // The count is turned into a template argument once, outside the walk over the words, so no
    // word pays for the choice.
    WithMarkedCount(keyword.Marked, [&](auto k) { MarkWordsSse2K<k()>(data, words, keyword, run); });
}

#endif

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))

// The cast to unsigned matters here: a match in byte 31 sets the sign bit of the int, and widening
// that directly would fill the upper 32 bits with false marks.
__attribute__((target("avx2"))) inline std::uint64_t Mask32(__m256i v) {
    return std::uint64_t{static_cast<unsigned>(_mm256_movemask_epi8(v))};
}

template <int K>
__attribute__((target("avx2"))) inline WordClasses ClassesAvx2(const char* at, const __m256i* fold,
                                                               const __m256i* want) {
    const __m256i cr = _mm256_set1_epi8(CarriageReturn), lf = _mm256_set1_epi8(LineFeed), space = _mm256_set1_epi8(' ');
    WordClasses classes{0, 0, 0, 0};
    for (int part = 0; part < 2; ++part) {
        const char* from = at + 32 * part;
        __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from));
        const int shift = 32 * part;
        classes.Cr |= Mask32(_mm256_cmpeq_epi8(bytes, cr)) << shift;
        classes.Lf |= Mask32(_mm256_cmpeq_epi8(bytes, lf)) << shift;
        classes.Space |= Mask32(_mm256_cmpeq_epi8(bytes, space)) << shift;
        if constexpr (K > 0) {
            // The differences from each character gathered in one vector, so no
            // compare waits for the one before it.
            __m256i differ = _mm256_xor_si256(_mm256_or_si256(bytes, fold[0]), want[0]);
#pragma GCC unroll 4
            for (int j = 1; j < K; ++j) {
                __m256i next = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + j));
                differ = _mm256_or_si256(differ, _mm256_xor_si256(_mm256_or_si256(next, fold[j]), want[j]));
            }
            // The compare with zero turns the bytes without any difference into set bits, so a hit
            // has the same meaning as in the SSE2 form.
            classes.Hits |= Mask32(_mm256_cmpeq_epi8(differ, _mm256_setzero_si256())) << shift;
        }
    }
    return classes;
}

// The target attribute allows these instructions but does not test for them, so this may only be
// reached on a machine with AVX2, POPCNT, LZCNT and BMI. The lambda is a function of its own and
// names avx2 itself, so that ClassesAvx2 can be inlined into it.
template <int K>
__attribute__((target("avx2,popcnt,lzcnt,bmi")))
void MarkWordsAvx2K(const char* data, size_t words, const KeywordSearch& keyword, MarkRun& run) {
    __m256i fold[K > 0 ? K : 1], want[K > 0 ? K : 1];
    for (int j = 0; j < K; ++j) {
        fold[j] = _mm256_set1_epi8(static_cast<char>(keyword.Fold[j]));
        want[j] = _mm256_set1_epi8(static_cast<char>(keyword.Want[j]));
    }
    MarkWordsBy([&](const char* at) __attribute__((target("avx2"))) { return ClassesAvx2<K>(at, fold, want); },
                data, words, run);
}

void MarkWordsAvx2(const char* data, size_t words, const KeywordSearch& keyword, MarkRun& run) {
    WithMarkedCount(keyword.Marked, [&](auto k) { MarkWordsAvx2K<k()>(data, words, keyword, run); });
}

template <int K>
__attribute__((target("avx512bw"))) inline WordClasses ClassesAvx512(const char* at, const __m512i* fold,
                                                                     const __m512i* want) {
    // One load covers the whole word, so the compare masks are already the 64-bit results and need
    // no shifting.
    __m512i bytes = _mm512_loadu_si512(at);
    __mmask64 hits = 0;
    if constexpr (K > 0) {
        // The differences from each character gathered in one vector (a | (b ^ c)
        // in one step), so no compare waits for the one before it.
        __m512i differ = _mm512_xor_si512(_mm512_or_si512(bytes, fold[0]), want[0]);
#pragma GCC unroll 4
        // 0xF6 is the truth table of a | (b ^ c), indexed by the bits a, b, c: only 000 and 011
        // give 0, so bits 0 and 3 are clear, 11110110.
        for (int j = 1; j < K; ++j)
            differ = _mm512_ternarylogic_epi64(differ, _mm512_or_si512(_mm512_loadu_si512(at + j), fold[j]), want[j],
                                               0xF6);
        // Testing differ against itself sets the bit of each byte that is zero, one where no
        // character differed.
        hits = _mm512_testn_epi8_mask(differ, differ);
    }
    // The masks are given by position, so their order must stay that of the fields of WordClasses.
    return {_mm512_cmpeq_epi8_mask(bytes, _mm512_set1_epi8(CarriageReturn)), _mm512_cmpeq_epi8_mask(bytes, _mm512_set1_epi8(LineFeed)),
            _mm512_cmpeq_epi8_mask(bytes, _mm512_set1_epi8(' ')), hits};
}

template <int K>
__attribute__((target("avx512bw,popcnt,lzcnt,bmi")))
void MarkWordsAvx512K(const char* data, size_t words, const KeywordSearch& keyword, MarkRun& run) {
    __m512i fold[K > 0 ? K : 1], want[K > 0 ? K : 1];
    for (int j = 0; j < K; ++j) {
        fold[j] = _mm512_set1_epi8(static_cast<char>(keyword.Fold[j]));
        want[j] = _mm512_set1_epi8(static_cast<char>(keyword.Want[j]));
    }
    MarkWordsBy(
        [&](const char* at) __attribute__((target("avx512bw"))) { return ClassesAvx512<K>(at, fold, want); }, data,
        words, run);
}

void MarkWordsAvx512(const char* data, size_t words, const KeywordSearch& keyword, MarkRun& run) {
    WithMarkedCount(keyword.Marked, [&](auto k) { MarkWordsAvx512K<k()>(data, words, keyword, run); });
}

#elif defined(__SSE2__)

// Without the wider forms their names still exist, so callers link unchanged and get the same
// marks 16 bytes at a time.
void MarkWordsAvx2(const char* data, size_t words, const KeywordSearch& keyword, MarkRun& run) {
    MarkWordsSse2(data, words, keyword, run);
}
void MarkWordsAvx512(const char* data, size_t words, const KeywordSearch& keyword, MarkRun& run) {
    MarkWordsSse2(data, words, keyword, run);
}

#endif
