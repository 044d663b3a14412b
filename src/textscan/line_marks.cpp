/*
 * Turns a stretch of text into the bit words of LineMarks. The entry points choose a form, which
 * finds the byte classes of each 64-byte word, and pass it to Mark, which sizes the output, works
 * out the bounds and runs the form. Line state is carried from word to word, so words are marked
 * in order from the first.
 */
#include "textscan/line_marks.h"

#include <algorithm>

#include "textscan/line_end.h"
#include "textscan/line_marks_forms.h"
#include "textscan/line_marks_vector.h"
#include "textscan/line_marks_testing.h"
#include "textscan/scan_width.h"
#include "textscan/scan_width_testing.h"

namespace {

WordClasses ClassesPortable(const char* word, const KeywordSearch& keyword) {
    WordClasses classes{};
    for (size_t i = 0; i < 64; ++i) {
        const char* at = word + i;
        std::uint64_t bit = std::uint64_t{1} << i;
        if (*at == CarriageReturn) classes.Cr |= bit;
        if (*at == LineFeed) classes.Lf |= bit;
        if (*at == ' ') classes.Space |= bit;
        bool match = keyword.Marked > 0;
        // Only the first Marked characters are tested, so a longer keyword's match is a candidate
        // until WholeHits compares the rest. Near byte 63 this reads into the next word.
        for (int j = 0; j < keyword.Marked && match; ++j)
            match = (static_cast<unsigned char>(at[j]) | keyword.Fold[j]) == keyword.Want[j];
        if (match) classes.Hits |= bit;
    }
    return classes;
}

void MarkWordsPortable(const char* data, size_t words, const KeywordSearch& keyword, MarkRun& run) {
    MarkWordsBy([&](const char* word) { return ClassesPortable(word, keyword); }, data, words, run);
}

using MarkForm = void (*)(const char*, size_t, const KeywordSearch&, MarkRun&);

void Mark(MarkForm form, const char* data, size_t length, const KeywordSearch& keyword, size_t longest,
          LineMarks& marks) {
    const size_t words = (length + 63) / 64;
    marks.Stops.resize(words);
    marks.Blanks.resize(words);
    marks.Hits.resize(words);
    marks.Ranks.resize(words + 1);
    marks.Length = length;
    const size_t size = keyword.Text.size();
    // For 10 bytes and a keyword of 3 this is 8: the last hit may begin at 7.
    const size_t hit_end = length >= size ? length - size + 1 : 0;
    // With a limit of 80 and a keyword of 3, LateFrom is 78, as one begun at 77 just fits. A
    // keyword longer than the limit gives 0, which makes every hit late.
    MarkRun run{marks.Stops.data(), marks.Blanks.data(), marks.Hits.data(), marks.Ranks.data(),
                length,
                hit_end,
                longest,
                size <= longest ? longest - size + 1 : 0,
                std::min(length, hit_end) / 64,
                MarkCarry{},
                data,
                &keyword,
                size > static_cast<size_t>(keyword.Marked)};
    form(data, words, keyword, run);
    // The closing rank is the total of stops.
    marks.Ranks[words] = run.Carry.Counted;
    marks.AnyHit = run.AnyHit;
}

}  // namespace

void MarkLinesPortable(const char* data, size_t length, const KeywordSearch& keyword, size_t longest,
                       LineMarks& marks) {
    Mark(MarkWordsPortable, data, length, keyword, longest, marks);
}

void MarkLines(const char* data, size_t length, const KeywordSearch& keyword, size_t longest, LineMarks& marks) {
    MarkLinesOfWidth(ScanWidth(), data, length, keyword, longest, marks);
}

void MarkLinesOfWidth(int width, const char* data, size_t length, const KeywordSearch& keyword, size_t longest,
                      LineMarks& marks) {
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
    // A width above ScanWidth() is lowered to it; any but 64 or 32 takes SSE2.
    width = std::min(width, ScanWidth());
    MarkForm form = width == 64 ? MarkWordsAvx512 : width == 32 ? MarkWordsAvx2 : MarkWordsSse2;
#elif defined(__SSE2__)
    (void)width;
    MarkForm form = MarkWordsSse2;
#else
    (void)width;
    MarkForm form = MarkWordsPortable;
#endif
    Mark(form, data, length, keyword, longest, marks);
}
