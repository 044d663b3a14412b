#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "viewer/viewer_scan.h"

namespace {

// Bytes that make the searches work: line ends, the keyword's letters in both
// cases, their neighbours in the code table, blanks and high bytes.
std::string RandomBytes(std::mt19937& random, size_t size) {
    static const std::string Alphabet = "\r\n\r\nEeLlOoCcHh@`[{ \t\x0c\x1b\x1a\xC5\xE5\xC8zZ";
    std::string bytes(size, ' ');
    for (char& c : bytes) c = Alphabet[random() % Alphabet.size()];
    return bytes;
}

// Each search is tried in each of its forms the machine has.
class ViewerScan : public testing::TestWithParam<int> {
protected:
    void SetUp() override { LimitScanWidth(GetParam()); }
    void TearDown() override { LimitScanWidth(64); }
};

INSTANTIATE_TEST_SUITE_P(Widths, ViewerScan, testing::Values(64, 32, 16));

TEST_P(ViewerScan, LineEndsAsTheBytesHoldThem) {
    std::mt19937 random(14);
    for (int round = 0; round < 400; ++round) {
        size_t size = random() % 300;
        std::string bytes = RandomBytes(random, size);
        // Sometimes a long stretch without any line end, so the wide steps run on.
        if (round % 3 == 0) bytes = std::string(random() % 200, 'x') + bytes;
        const char* begin = bytes.data();
        const char* end = begin + bytes.size();
        for (size_t from = 0; from <= bytes.size(); from += 1 + random() % 7)
            ASSERT_EQ(FindLineEnd(begin + from, end), FindLineEndPortable(begin + from, end)) << round << " " << from;

        // Marked from any byte to any later one, with stale bits all around.
        size_t from = bytes.empty() ? 0 : random() % bytes.size();
        size_t to = from + random() % (bytes.size() - from + 1);
        size_t words = (bytes.size() + 63) / 64 + 1;
        std::vector<std::uint64_t> stops(words, ~std::uint64_t{0}), odd(words, ~std::uint64_t{0});
        std::vector<std::uint64_t> plain_stops = stops, plain_odd = odd;
        std::vector<std::uint32_t> ranks(words + 1, ~std::uint32_t{0}), plain_ranks = ranks;
        MarkLines(begin, from, to, stops.data(), odd.data(), ranks.data());
        MarkLinesPortable(begin, from, to, plain_stops.data(), plain_odd.data(), plain_ranks.data());
        for (size_t word = 0; word < words; ++word) {
            ASSERT_EQ(stops[word], plain_stops[word]) << round << " word " << word << " of " << from << ".." << to;
            ASSERT_EQ(odd[word], plain_odd[word]) << round << " word " << word << " of " << from << ".." << to;
        }
        if (from < to) {
            for (size_t word = from / 64; word <= (to + 63) / 64; ++word)
                ASSERT_EQ(ranks[word], plain_ranks[word]) << round << " word " << word << " of " << from << ".." << to;
        }
    }
}

// The marks as a line reader sees them: where each line's text stops, and which
// lines begin blank or empty.
TEST(LineMarks, StopsAndOddStartsOfEveryKindOfLineEnd) {
    struct Case {
        const char* Bytes;
        const char* Stops;  // S where a line's text ends
        const char* Odd;    // O where a line begins that may be blank
    };
    const Case cases[] = {
        {"ab\r\ncd", "..S...", "......"},
        {"ab\ncd\r", "..S..S", "......"},
        {"\r\r\n\n", "SS.S", "OO.O"},
        {" a\n  \n\nb", "..S..SS.", "O..O..O."},
        {"\n\r", "SS", "OO"},
        {"a\rb", ".S.", "..."},
        {"\tx\n\x01y", "..S..", "O..O."},  // marked too: only a closer look tells such a line from a blank one
    };
    for (const Case& c : cases) {
        std::string bytes = c.Bytes;
        std::uint64_t stops = 0, odd = 0;
        std::uint32_t ranks[2] = {};
        MarkLinesPortable(bytes.data(), 0, bytes.size(), &stops, &odd, ranks);
        std::string shown_stops, shown_odd;
        for (size_t i = 0; i < bytes.size(); ++i) {
            shown_stops += (stops >> i & 1) ? 'S' : '.';
            shown_odd += (odd >> i & 1) ? 'O' : '.';
        }
        EXPECT_EQ(shown_stops, c.Stops) << c.Stops;
        EXPECT_EQ(shown_odd, c.Odd) << c.Odd;
    }
}

TEST_P(ViewerScan, TheKeywordIsFoundWhereThePlainSearchFindsIt) {
    std::mt19937 random(13);
    const char* keywords[] = {"E", "EL", "ECHO", "HELLO", "@", "[", "E E", "ECHOMAILECHOMAILECHOMAILECHOMAILECHO"};
    for (int round = 0; round < 2000; ++round) {
        KeywordSearch search = PrepareKeywordSearch(keywords[round % 8]);
        size_t size = random() % 200;
        std::string bytes = RandomBytes(random, size);
        // Plant the keyword now and then, in a case of its own.
        if (round % 2 == 0 && size > search.Text.size()) {
            size_t at = random() % (size - search.Text.size() + 1);
            for (size_t j = 0; j < search.Text.size(); ++j) {
                char c = search.Text[j];
                bytes[at + j] = random() % 2 && c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
            }
        }
        const char* data = bytes.data();
        size_t begin = size == 0 ? 0 : random() % size;
        size_t end = begin + (size == begin ? 0 : random() % (size - begin + 1));
        // The limit: just the bytes searched, or all the bytes there are.
        const char* limit = data + (round % 3 == 0 ? end : size);
        ASSERT_EQ(FindKeyword(search, data + begin, data + end, limit), FindKeywordPortable(search, data + begin, data + end))
            << round << " " << search.Text << " " << begin << " " << end;
    }
}

// The bytes past the end are there to be read, and they would complete the keyword.
TEST_P(ViewerScan, AKeywordThatRunsPastTheEndIsNotFound) {
    for (const char* keyword : {"E", "EL", "ECHOMAIL", "ECHOMAILECHOMAILECHOMAILECHOMAILECHO"}) {
        KeywordSearch search = PrepareKeywordSearch(keyword);
        size_t size = search.Text.size();
        for (size_t at = 0; at < 70; ++at) {
            std::string bytes = std::string(at, 'x') + "echomail" + std::string(80, 'x');
            bytes.replace(at, size, search.Text);
            const char* data = bytes.data();
            const char* limit = data + bytes.size();
            EXPECT_EQ(FindKeyword(search, data, data + at + size - 1, limit), data + at + size - 1) << keyword << " " << at;
            EXPECT_EQ(FindKeyword(search, data, data + at + size, limit), data + at) << keyword << " " << at;
        }
    }
}

TEST_P(ViewerScan, OnlyAsciiLettersFoldTheirCase) {
    struct Case {
        const char* Keyword;
        std::string Bytes;
        bool Found;
    };
    const Case cases[] = {
        {"ERROR", "an error here", true},   {"ERROR", "ErRoR", true},       {"@", "`", false},
        {"[", "{", false},                  {"]", "}", false},              {"^", "~", false},
        {"A", "\xC1\xE1", false},           {"A", "\x81", false},           {"1", "!", false},
        {"E E", "e\te", false},             {"E E", "e e", true},           {"ERROR", "erro", false},
        {"ERROR", "", false},               {"Z", "z", true},               {"A", "a", true},
    };
    for (const Case& c : cases) {
        KeywordSearch search = PrepareKeywordSearch(c.Keyword);
        const char* begin = c.Bytes.data();
        const char* end = begin + c.Bytes.size();
        EXPECT_EQ(FindKeyword(search, begin, end, end) != end, c.Found) << c.Keyword << " in " << c.Bytes;
        std::string padded = c.Bytes + std::string(64, 'e');  // room for the wide steps
        EXPECT_EQ(FindKeyword(search, padded.data(), padded.data() + c.Bytes.size(), padded.data() + padded.size()) !=
                      padded.data() + c.Bytes.size(),
                  c.Found)
            << c.Keyword << " in " << c.Bytes << ", searched in place";
    }
}

}  // namespace

// Counting the marks by their ranks or a word at a time gives what counting them
// one by one gives.
TEST(LineMarks, CountingMarksStopsAtTheWantedOneOrTheEnd) {
    std::mt19937 random(16);
    for (int round = 0; round < 3000; ++round) {
        std::vector<std::uint64_t> bits(5);
        // Sparse, dense and empty words, so counts end in every part of a word.
        for (std::uint64_t& word : bits) {
            int kind = static_cast<int>(random() % 4);
            word = kind == 0 ? 0 : kind == 1 ? ~std::uint64_t{0} : (std::uint64_t{random()} << 32 | random());
            if (kind == 3) word &= std::uint64_t{random()} << 32 | random();
        }
        size_t from = random() % 320;
        size_t to = from + 1 + random() % (320 - from);
        int most = 1 + static_cast<int>(random() % 70);
        int plain = 0;
        size_t plain_last = 0;
        for (size_t i = from; i < to && plain < most; ++i) {
            if ((bits[i / 64] >> (i % 64) & 1) == 0) continue;
            ++plain;
            plain_last = i;
        }
        // Ranked from the word that holds `from`, whatever lies before it there.
        std::vector<std::uint32_t> ranks(bits.size() + 1, ~std::uint32_t{0});
        ranks[from / 64] = 0;
        for (size_t word = from / 64; word < bits.size(); ++word)
            ranks[word + 1] = ranks[word] + static_cast<std::uint32_t>(std::popcount(bits[word]));
        size_t last = ~size_t{0};
        ASSERT_EQ(CountMarks(bits.data(), ranks.data(), from, to, most, last), plain)
            << round << " " << from << ".." << to;
        if (plain > 0) {
            ASSERT_EQ(last, plain_last) << round << " " << from << ".." << to;
        }
    }
}
