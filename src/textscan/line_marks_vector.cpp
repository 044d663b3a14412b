// The vector forms of the marking: the byte classes of a word a vector at a
// time, its marks from them (MarkWord) in the scalar units beside.
#include "textscan/line_marks_forms.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#endif

#if defined(__SSE2__)

void MarkWordsSse2(const char* data, size_t words, const KeywordSearch& keyword, MarkRun& shared) {
    MarkRun run = shared;
    const __m128i cr = _mm_set1_epi8('\r'), lf = _mm_set1_epi8('\n'), space = _mm_set1_epi8(' ');
    __m128i fold[MarkedKeywordCharacters], want[MarkedKeywordCharacters];
    for (int j = 0; j < keyword.Marked; ++j) {
        fold[j] = _mm_set1_epi8(static_cast<char>(keyword.Fold[j]));
        want[j] = _mm_set1_epi8(static_cast<char>(keyword.Want[j]));
    }
    for (size_t word = 0; word < words; ++word) {
        std::uint64_t crs = 0, lfs = 0, spaces = 0, hits = 0;
        for (int part = 0; part < 4; ++part) {
            const char* at = data + word * 64 + 16 * part;
            __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
            const int shift = 16 * part;
            crs |= std::uint64_t{static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, cr)))} << shift;
            lfs |= std::uint64_t{static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, lf)))} << shift;
            spaces |= std::uint64_t{static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, space)))} << shift;
            if (keyword.Marked == 0) continue;
            __m128i match = _mm_cmpeq_epi8(_mm_or_si128(bytes, fold[0]), want[0]);
            for (int j = 1; j < keyword.Marked; ++j) {
                __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + j));
                match = _mm_and_si128(match, _mm_cmpeq_epi8(_mm_or_si128(next, fold[j]), want[j]));
            }
            hits |= std::uint64_t{static_cast<unsigned>(_mm_movemask_epi8(match))} << shift;
        }
        MarkWord(run, word, crs, lfs, spaces, hits);
    }
    shared = run;
}

#endif

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))

__attribute__((target("avx2"))) inline std::uint64_t Mask32(__m256i v) {
    return std::uint64_t{static_cast<unsigned>(_mm256_movemask_epi8(v))};
}

__attribute__((target("avx2,popcnt,lzcnt,bmi"))) void MarkWordsAvx2(const char* data, size_t words,
                                                                   const KeywordSearch& keyword, MarkRun& shared) {
    MarkRun run = shared;
    const __m256i cr = _mm256_set1_epi8('\r'), lf = _mm256_set1_epi8('\n'), space = _mm256_set1_epi8(' ');
    __m256i fold[MarkedKeywordCharacters], want[MarkedKeywordCharacters];
    for (int j = 0; j < keyword.Marked; ++j) {
        fold[j] = _mm256_set1_epi8(static_cast<char>(keyword.Fold[j]));
        want[j] = _mm256_set1_epi8(static_cast<char>(keyword.Want[j]));
    }
    for (size_t word = 0; word < words; ++word) {
        std::uint64_t crs = 0, lfs = 0, spaces = 0, hits = 0;
        for (int part = 0; part < 2; ++part) {
            const char* at = data + word * 64 + 32 * part;
            __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
            const int shift = 32 * part;
            crs |= Mask32(_mm256_cmpeq_epi8(bytes, cr)) << shift;
            lfs |= Mask32(_mm256_cmpeq_epi8(bytes, lf)) << shift;
            spaces |= Mask32(_mm256_cmpeq_epi8(bytes, space)) << shift;
            if (keyword.Marked == 0) continue;
            __m256i match = _mm256_cmpeq_epi8(_mm256_or_si256(bytes, fold[0]), want[0]);
            for (int j = 1; j < keyword.Marked; ++j) {
                __m256i next = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + j));
                match = _mm256_and_si256(match, _mm256_cmpeq_epi8(_mm256_or_si256(next, fold[j]), want[j]));
            }
            hits |= Mask32(match) << shift;
        }
        MarkWord(run, word, crs, lfs, spaces, hits);
    }
    shared = run;
}

// K keyword characters compared, known when compiled, so their bytes stay in registers.
template <int K>
__attribute__((target("avx512bw,popcnt,lzcnt,bmi"))) void MarkWordsAvx512K(const char* data, size_t words,
                                                                          const KeywordSearch& keyword,
                                                                          MarkRun& shared) {
    MarkRun run = shared;
    const __m512i cr = _mm512_set1_epi8('\r'), lf = _mm512_set1_epi8('\n'), space = _mm512_set1_epi8(' ');
    __m512i fold[K > 0 ? K : 1], want[K > 0 ? K : 1];
    for (int j = 0; j < K; ++j) {
        fold[j] = _mm512_set1_epi8(static_cast<char>(keyword.Fold[j]));
        want[j] = _mm512_set1_epi8(static_cast<char>(keyword.Want[j]));
    }
    for (size_t word = 0; word < words; ++word) {
        const char* at = data + word * 64;
        __m512i bytes = _mm512_loadu_si512(at);
        __mmask64 hits = 0;
        if constexpr (K > 0) {
            // The differences from each character gathered in one vector (a | (b ^ c)
            // in one step), so no compare waits for the one before it.
            __m512i differ = _mm512_xor_si512(_mm512_or_si512(bytes, fold[0]), want[0]);
            for (int j = 1; j < K; ++j)
                differ = _mm512_ternarylogic_epi64(differ, _mm512_or_si512(_mm512_loadu_si512(at + j), fold[j]),
                                                   want[j], 0xF6);
            hits = _mm512_testn_epi8_mask(differ, differ);
        }
        MarkWord(run, word, _mm512_cmpeq_epi8_mask(bytes, cr), _mm512_cmpeq_epi8_mask(bytes, lf),
                 _mm512_cmpeq_epi8_mask(bytes, space), hits);
    }
    shared = run;
}

void MarkWordsAvx512(const char* data, size_t words, const KeywordSearch& keyword, MarkRun& run) {
    static_assert(MarkedKeywordCharacters == 8, "one form for each count of characters compared");
    switch (keyword.Marked) {
        case 0: return MarkWordsAvx512K<0>(data, words, keyword, run);
        case 1: return MarkWordsAvx512K<1>(data, words, keyword, run);
        case 2: return MarkWordsAvx512K<2>(data, words, keyword, run);
        case 3: return MarkWordsAvx512K<3>(data, words, keyword, run);
        case 4: return MarkWordsAvx512K<4>(data, words, keyword, run);
        case 5: return MarkWordsAvx512K<5>(data, words, keyword, run);
        case 6: return MarkWordsAvx512K<6>(data, words, keyword, run);
        case 7: return MarkWordsAvx512K<7>(data, words, keyword, run);
        default: return MarkWordsAvx512K<8>(data, words, keyword, run);
    }
}

#elif defined(__SSE2__)

void MarkWordsAvx2(const char* data, size_t words, const KeywordSearch& keyword, MarkRun& run) {
    MarkWordsSse2(data, words, keyword, run);
}
void MarkWordsAvx512(const char* data, size_t words, const KeywordSearch& keyword, MarkRun& run) {
    MarkWordsSse2(data, words, keyword, run);
}

#endif
