#include "textscan/line_marks.h"

#include "textscan/line_marks_forms.h"
#include "textscan/scan_width.h"

namespace {

void MarkWordsPortable(const char* data, size_t words, const KeywordSearch& keyword, MarkRun& shared) {
    MarkRun run = shared;
    for (size_t word = 0; word < words; ++word) {
        std::uint64_t cr = 0, lf = 0, space = 0, hits = 0;
        for (size_t i = 0; i < 64; ++i) {
            const char* at = data + word * 64 + i;
            std::uint64_t bit = std::uint64_t{1} << i;
            if (*at == '\r') cr |= bit;
            if (*at == '\n') lf |= bit;
            if (*at == ' ') space |= bit;
            bool match = keyword.Marked > 0;
            for (int j = 0; j < keyword.Marked && match; ++j)
                match = (static_cast<unsigned char>(at[j]) | keyword.Fold[j]) == keyword.Want[j];
            if (match) hits |= bit;
        }
        MarkWord(run, word, cr, lf, space, hits);
    }
    shared = run;
}

// A keyword longer than the vector steps compare: the rest of it where they matched.
void CompareRestOfKeyword(const char* data, size_t words, const KeywordSearch& keyword, std::uint64_t* hits) {
    const std::string& text = keyword.Text;
    for (size_t word = 0; word < words; ++word) {
        for (std::uint64_t left = hits[word]; left != 0; left &= left - 1) {
            int bit = std::countr_zero(left);
            const char* at = data + word * 64 + static_cast<size_t>(bit);
            for (size_t j = static_cast<size_t>(keyword.Marked); j < text.size(); ++j) {
                if (!KeywordByteMatches(static_cast<unsigned char>(at[j]), static_cast<unsigned char>(text[j]))) {
                    hits[word] &= ~(std::uint64_t{1} << bit);
                    break;
                }
            }
        }
    }
}

}  // namespace

WordBits MarkLongLine(const char* data, std::uint64_t* hit_words, size_t longest, size_t keyword_size, size_t start,
                      size_t stop, size_t word, WordBits bits) {
    const size_t kept_end = start + longest;
    const std::uint64_t stop_bit = std::uint64_t{1} << (stop % 64);
    bool blank = true;
    for (size_t at = start; at < kept_end && blank; ++at) blank = data[at] == ' ';
    bits.Blanks = blank ? bits.Blanks | stop_bit : bits.Blanks & ~stop_bit;
    if (keyword_size == 0) return bits;
    // No occurrence begins past kept_end - size: clear the hits from there to the stop.
    size_t from = kept_end + 1 > start + keyword_size ? kept_end + 1 - keyword_size : start;
    for (size_t w = from / 64; w <= word; ++w) {
        std::uint64_t clear = ~std::uint64_t{0};
        if (w == from / 64) clear &= ~std::uint64_t{0} << (from % 64);
        if (w == word) clear &= stop_bit - 1;
        if (w == word) {
            bits.Hits &= ~clear;
        } else {
            hit_words[w] &= ~clear;
        }
    }
    return bits;
}

namespace {

using MarkForm = void (*)(const char*, size_t, const KeywordSearch&, MarkRun&);

void Mark(MarkForm form, const char* data, size_t length, const KeywordSearch& keyword, size_t longest,
          LineMarks& marks) {
    const size_t words = (length + 63) / 64;
    marks.Stops.resize(words);
    marks.Blanks.resize(words);
    marks.Hits.resize(words);
    marks.Ranks.resize(words + 1);
    marks.Length = length;
    MarkRun run{data,   marks.Stops.data(), marks.Blanks.data(), marks.Hits.data(), marks.Ranks.data(),
                length, length >= keyword.Text.size() ? length - keyword.Text.size() + 1 : 0, longest,
                keyword.Text.size()};
    form(data, words, keyword, run);
    marks.Ranks[words] = run.Counted;
    if (keyword.Text.size() > static_cast<size_t>(keyword.Marked)) CompareRestOfKeyword(data, words, keyword, marks.Hits.data());
}

}  // namespace

void MarkLinesPortable(const char* data, size_t length, const KeywordSearch& keyword, size_t longest,
                       LineMarks& marks) {
    Mark(MarkWordsPortable, data, length, keyword, longest, marks);
}

void MarkLines(const char* data, size_t length, const KeywordSearch& keyword, size_t longest, LineMarks& marks) {
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
    MarkForm form = ScanWidth() == 64 ? MarkWordsAvx512 : ScanWidth() == 32 ? MarkWordsAvx2 : MarkWordsSse2;
#elif defined(__SSE2__)
    MarkForm form = MarkWordsSse2;
#else
    MarkForm form = MarkWordsPortable;
#endif
    Mark(form, data, length, keyword, longest, marks);
}
