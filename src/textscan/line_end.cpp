/*
 * Finds the first line end by testing 32 bytes, then 16, at a time where SSE2 is there, and leaves
 * the fewer than sixteen bytes that remain to the byte loop, so no load reaches past `end`.
 */
#include "textscan/line_end.h"

#include <bit>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

#if defined(__SSE2__)
inline unsigned LineEndMask(const char* at) {
    __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    __m128i ends = _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(CarriageReturn)),
                                _mm_cmpeq_epi8(bytes, _mm_set1_epi8(LineFeed)));
    return static_cast<unsigned>(_mm_movemask_epi8(ends));
}
#endif

}  // namespace

const char* FindLineEndPortable(const char* begin, const char* end) {
    while (begin < end && !IsLineEnd(*begin)) ++begin;
    return begin;
}

const char* FindLineEnd(const char* begin, const char* end) {
#if defined(__SSE2__)
    const char* at = begin;
    for (; end - at >= 32; at += 32) {
        // The second load's bits go above the first's, so the lowest set bit is the earliest line
        // end: an LF at byte 20 sets bit 20.
        unsigned mask = LineEndMask(at) | (LineEndMask(at + 16) << 16);
        if (mask != 0) return at + std::countr_zero(mask);
    }
    for (; end - at >= 16; at += 16) {
        unsigned mask = LineEndMask(at);
        if (mask != 0) return at + std::countr_zero(mask);
    }
    return FindLineEndPortable(at, end);
#else
    return FindLineEndPortable(begin, end);
#endif
}
