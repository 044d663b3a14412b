#include <gtest/gtest.h>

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

        size_t words = (bytes.size() + 63) / 64;
        std::vector<std::uint64_t> bits(words, ~std::uint64_t{0});
        size_t from = bytes.empty() ? 0 : random() % bytes.size();
        MarkLineEnds(begin, from, bytes.size(), bits.data());
        for (size_t i = from / 64 * 64; i < words * 64; ++i) {
            bool marked = i < bytes.size() && (bytes[i] == '\r' || bytes[i] == '\n');
            ASSERT_EQ((bits[i / 64] >> (i % 64) & 1) != 0, marked) << round << " byte " << i;
        }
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
