#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "textscan/keyword.h"
#include "textscan/line_end.h"
#include "textscan/line_marks.h"
#include "textscan/mark_counts.h"
#include "textscan/line_marks_testing.h"
#include "textscan/scan_width_testing.h"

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
class TextScan : public testing::TestWithParam<int> {};

INSTANTIATE_TEST_SUITE_P(Widths, TextScan, testing::Values(64, 32, 16));

TEST_P(TextScan, LineEndsAsTheBytesHoldThem) {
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

    }
}

// A line end taken from buffers that follow one another: the LF of a CR LF
// may open the next buffer, and only an LF right after a CR belongs to it.
TEST(LineEnd, ALineEndIsTakenAcrossTheEdgeOfABuffer) {
    struct Case {
        std::vector<std::string> Buffers;  // the first opens with the line end
        size_t Taken;                      // bytes of the line end
    };
    const Case cases[] = {
        {{"\r\nx"}, 2},      {{"\nx"}, 1},        {{"\rx"}, 1},          {{"\n\nx"}, 1},
        {{"\r", "\nx"}, 2},  {{"\r", "x"}, 1},    {{"\r", "\rx"}, 1},   {{"\r"}, 1},
        {{"\n", "\nx"}, 1},  {{"\r", "\n"}, 2},  {{"\r\r\n"}, 1},
    };
    for (const Case& c : cases) {
        size_t buffer = 0, at = 0, taken = 0;
        TakeLineEnd(
            [&] {
                return buffer < c.Buffers.size() ? std::string_view(c.Buffers[buffer]).substr(at) : std::string_view();
            },
            [&](size_t count) {
                ASSERT_LE(at + count, c.Buffers[buffer].size());
                at += count;
                taken += count;
            },
            [&] {
                ASSERT_EQ(at, c.Buffers[buffer].size()) << "a buffer is read anew only once all of it is taken";
                ++buffer;
                at = 0;
            });
        EXPECT_EQ(taken, c.Taken) << testing::PrintToString(c.Buffers);
    }
}

// The bytes with room after them, as the reader's buffer has it, filled with
// what would complete a line or the keyword, so nothing past the end may count.
std::string WithSlack(const std::string& bytes) { return bytes + std::string(MarkSlack, 'e'); }

std::string Shown(const std::vector<std::uint64_t>& bits, size_t size, char mark) {
    std::string shown;
    for (size_t i = 0; i < size; ++i) shown += (bits[i / 64] >> (i % 64) & 1) ? mark : '.';
    return shown;
}

// What a line reader sees: where each line's text stops, which lines are blank
// (empty, or spaces only within the limit of a line, here 64 bytes), and where
// the keyword begins whole within the limit.
TEST(LineMarks, StopsBlanksAndHitsOfEveryKindOfLine) {
    struct Case {
        std::string Bytes;
        const char* Keyword;
        std::string Stops, Blanks, Hits;
    };
    const std::string dots(70, '.');
    const Case cases[] = {
        {"ab\r\ncd", "", "..S...", "......", "......"},
        {"ab\ncd\r", "", "..S..S", "......", "......"},
        {"\r\r\n\n", "", "SS.S", "SS.S", "...."},
        {" a\n  \n\nb", "", "..S..SS.", ".....SS.", "........"},
        {"\n\r", "", "SS", "SS", ".."},
        {"\t\n \t\n \x0c\n", "", ".S..S..S", "........", "........"},  // only spaces are blank
        {"  x \r\n   \r\n", "", "....S....S.", ".........S.", "..........."},
        {std::string(64, ' ') + "x\n", "", dots.substr(0, 65) + "S", dots.substr(0, 65) + "S", dots.substr(0, 66)},
        {std::string(63, ' ') + "x\n", "", dots.substr(0, 64) + "S", dots.substr(0, 65), dots.substr(0, 65)},
        {std::string(61, 'x') + "echo\n", "ECHO", dots.substr(0, 65) + "S", dots.substr(0, 66),
         dots.substr(0, 66)},  // 61 + 4 > 64: past the limit
        {std::string(60, 'x') + "echo\n", "ECHO", dots.substr(0, 64) + "S", dots.substr(0, 65),
         dots.substr(0, 60) + "H...."},
        {"Echo ECHO\necho\r\nech", "ECHO", ".........S....S....", "...................",
         "H....H....H........"},
        {"eee\ne", "E", "...S.", ".....", "HHH.H"},
        {"a b a\x0c" "b", "A B", ".......", ".......", "H......"},  // a form feed is no space here
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Bytes);
        std::string bytes = WithSlack(c.Bytes);
        KeywordSearch keyword = PrepareKeywordSearch(c.Keyword);
        for (int width : {64, 32, 16}) {
            LineMarks marks;
            MarkLinesOfWidth(width, bytes.data(), c.Bytes.size(), keyword, 64, marks);
            EXPECT_EQ(Shown(marks.Stops, c.Bytes.size(), 'S'), c.Stops) << width;
            EXPECT_EQ(Shown(marks.Blanks, c.Bytes.size(), 'S'), c.Blanks) << width;
            EXPECT_EQ(Shown(marks.Hits, c.Bytes.size(), 'H'), c.Hits) << width;
        }
    }
}

// The marks a reading of the lines one by one finds, `longest` bytes a line within the limit.
LineMarks MarksOfLineByLineReading(const std::string& text, const KeywordSearch& keyword, size_t longest) {
    const size_t size = text.size(), words = (size + 63) / 64;
    LineMarks marks;
    marks.Stops.assign(words, 0);
    marks.Blanks.assign(words, 0);
    marks.Hits.assign(words, 0);
    marks.Ranks.assign(words + 1, 0);
    auto set = [](std::vector<std::uint64_t>& bits, size_t at) { bits[at / 64] |= std::uint64_t{1} << (at % 64); };
    const char* data = text.data();
    auto find_hits = [&](size_t from, size_t to) {
        for (size_t at = from; at < to; ++at)
            if (FindKeywordPortable(keyword, data + at, data + to) == data + at) set(marks.Hits, at);
    };
    size_t start = 0;
    while (start < size) {
        size_t stop = static_cast<size_t>(FindLineEndPortable(data + start, data + size) - data);
        if (stop == size) break;
        set(marks.Stops, stop);
        size_t within_limit = std::min(stop - start, longest);
        if (text.find_first_not_of(' ', start) >= start + within_limit) set(marks.Blanks, stop);
        find_hits(start, start + within_limit);
        start = stop + 1 + (text[stop] == '\r' && stop + 1 < size && text[stop + 1] == '\n');
    }
    find_hits(start, std::min(size, start + longest));  // after the last line end, as far as the stretch goes
    for (size_t word = 0; word < words; ++word)
        marks.Ranks[word + 1] = marks.Ranks[word] + static_cast<std::uint32_t>(std::popcount(marks.Stops[word]));
    return marks;
}

// The form of `width` and the plain one mark what the reading finds.
void ExpectMarksOfReading(int width, const std::string& text, const KeywordSearch& keyword, size_t longest,
                          int round) {
    const LineMarks want = MarksOfLineByLineReading(text, keyword, longest);
    const std::string bytes = WithSlack(text);
    for (bool plain : {false, true}) {
        LineMarks marks;
        if (plain) {
            MarkLinesPortable(bytes.data(), text.size(), keyword, longest, marks);
        } else {
            MarkLinesOfWidth(width, bytes.data(), text.size(), keyword, longest, marks);
        }
        SCOPED_TRACE(testing::Message() << "round " << round << ", keyword " << keyword.Text << ", longest "
                                        << longest << (plain ? ", plain" : ""));
        ASSERT_EQ(marks.Stops, want.Stops);
        ASSERT_EQ(marks.Blanks, want.Blanks);
        ASSERT_EQ(marks.Hits, want.Hits);
        ASSERT_EQ(marks.Ranks, want.Ranks);
    }
}

// Every form marks what a reading of the lines one by one finds, over random
// stretches of every length: stops, blank and long lines, keyword hits, ranks.
TEST_P(TextScan, MarksAreWhatReadingLineByLineFinds) {
    std::mt19937 random(21);
    const char* keywords[] = {"", "E", "EL", "ECHO", "E E", "ECHOMAILECHO", "ELECHOLE"};
    for (int round = 0; round < 600; ++round) {
        size_t size = random() % 700;
        std::string text = RandomBytes(random, size);
        // Long stretches of spaces and of text now and then, so runs and long lines cross words.
        if (round % 4 == 0 && size > 0) text.insert(random() % size, std::string(random() % 150, ' '));
        if (round % 5 == 0 && size > 0) text.insert(random() % size, std::string(random() % 200, 'x'));
        ExpectMarksOfReading(GetParam(), text, PrepareKeywordSearch(keywords[round % 7]), 80, round);
    }
}

// Text as logs hold it, where most words hold nothing but text and line ends:
// lines short and longer than the limit, indented, empty or of spaces only
// (some of them longer than the limit), the keyword now and then, near the
// limit too, and keywords long enough that a line begun in a word runs past
// the limit within it.
TEST_P(TextScan, MarksOfLogLikeTextAreWhatReadingLineByLineFinds) {
    std::mt19937 random(23);
    const char* keywords[] = {"", "E", "NODE", "ECHOMAIL", "MAIL FROM", "ECHOMAIL ECHOMAIL ECHOMAIL"};
    const char* ends[] = {"\r\n", "\n", "\r"};
    for (int round = 0; round < 400; ++round) {
        const KeywordSearch keyword = PrepareKeywordSearch(keywords[round % 6]);
        const size_t longest = round % 3 == 0 ? 64 : 80;
        std::string text;
        while (text.size() < 200 + random() % 3000) {
            const int kind = static_cast<int>(random() % 20);
            std::string line;
            if (kind == 0) {
                line = std::string(random() % 160, ' ');  // blank, within the limit or past it
            } else if (kind != 1) {
                if (kind == 2) line = std::string(1 + random() % 90, ' ');
                const size_t length = kind == 3 ? 80 + random() % 400 : random() % 120;
                while (line.size() < length) line += random() % 7 == 0 ? ' ' : static_cast<char>('a' + random() % 26);
                if (random() % 8 == 0 && !keyword.Text.empty()) {
                    size_t at = std::min<size_t>(line.size(), random() % 100);
                    line.insert(at, random() % 2 ? keyword.Text : "echomail");
                }
            }
            text += line;
            text += ends[round % 4 == 3 ? random() % 3 : 0];
        }
        if (round % 2) text.resize(text.size() - random() % 40);  // the stretch ends inside a line
        ExpectMarksOfReading(GetParam(), text, keyword, longest, round);
    }
}

TEST_P(TextScan, TheKeywordIsFoundWhereThePlainSearchFindsIt) {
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
        ASSERT_EQ(FindKeywordOfWidth(GetParam(), search, data + begin, data + end, limit),
                  FindKeywordPortable(search, data + begin, data + end))
            << round << " " << search.Text << " " << begin << " " << end;
    }
}

// The bytes past the end are there to be read, and they would complete the keyword.
TEST_P(TextScan, AKeywordThatRunsPastTheEndIsNotFound) {
    for (const char* keyword : {"E", "EL", "ECHOMAIL", "ECHOMAILECHOMAILECHOMAILECHOMAILECHO"}) {
        KeywordSearch search = PrepareKeywordSearch(keyword);
        size_t size = search.Text.size();
        for (size_t at = 0; at < 70; ++at) {
            std::string bytes = std::string(at, 'x') + "echomail" + std::string(80, 'x');
            bytes.replace(at, size, search.Text);
            const char* data = bytes.data();
            const char* limit = data + bytes.size();
            EXPECT_EQ(FindKeywordOfWidth(GetParam(), search, data, data + at + size - 1, limit), data + at + size - 1)
                << keyword << " " << at;
            EXPECT_EQ(FindKeywordOfWidth(GetParam(), search, data, data + at + size, limit), data + at)
                << keyword << " " << at;
        }
    }
}

TEST_P(TextScan, OnlyAsciiLettersFoldTheirCase) {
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
        EXPECT_EQ(FindKeywordOfWidth(GetParam(), search, begin, end, end) != end, c.Found) << c.Keyword << " in " << c.Bytes;
        std::string padded = c.Bytes + std::string(64, 'e');  // room for the wide steps
        const char* padded_end = padded.data() + c.Bytes.size();
        EXPECT_EQ(FindKeywordOfWidth(GetParam(), search, padded.data(), padded_end, padded.data() + padded.size()) !=
                      padded_end,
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
        std::vector<std::uint32_t> ranks(bits.size() + 1, 0);
        for (size_t word = 0; word < bits.size(); ++word)
            ranks[word + 1] = ranks[word] + static_cast<std::uint32_t>(std::popcount(bits[word]));
        size_t last = ~size_t{0};
        ASSERT_EQ(CountMarks(bits.data(), ranks.data(), bits.size(), from, to, most, last), plain)
            << round << " " << from << ".." << to;
        if (plain > 0) {
            ASSERT_EQ(last, plain_last) << round << " " << from << ".." << to;
        }
    }
}

// Counting bits and keyword hits over a range gives what a walk over them gives;
// hits of a keyword that can overlap are taken left to right, each after the last.
TEST(LineMarks, BitsAndHitsAreCountedAsTheyAreTaken) {
    std::mt19937 random(17);
    for (int round = 0; round < 3000; ++round) {
        std::vector<std::uint64_t> bits(5);
        for (std::uint64_t& word : bits) word = (std::uint64_t{random()} << 32 | random()) & (std::uint64_t{random()} << 32 | random());
        size_t from = random() % 320;
        size_t to = from + random() % (320 - from + 1);
        size_t size = 1 + random() % 4;
        std::int64_t all = 0, taken = 0;
        size_t next = from;
        for (size_t i = from; i < to; ++i) {
            if ((bits[i / 64] >> (i % 64) & 1) == 0) continue;
            ++all;
            if (i >= next) {
                ++taken;
                next = i + size;
            }
        }
        ASSERT_EQ(CountBits(bits.data(), from, to), all) << round;
        ASSERT_EQ(CountHits(bits.data(), from, to, size, false), all) << round;
        ASSERT_EQ(CountHits(bits.data(), from, to, size, true), taken) << round;
    }
}

// Occurrences as the viewer counts and shows them: never overlapping, and a
// form feed or an escape standing for a space of the keyword.
TEST(Keyword, OccurrencesAreCountedLeftToRightWithoutOverlap) {
    struct Case {
        const char* Keyword;
        std::string Text;
        long long Count;
        bool Overlaps;
    };
    const Case cases[] = {
        {"ANA", "ananana", 2, true},  {"EE", "eeeee", 2, true},    {"E", "eEe", 3, false},
        {"ECHO", "echoecho", 2, false}, {"A B", "a b a\x0c" "b a\x1b" "b", 3, false},
        {"A B", "a\tb", 0, false},    {"ABAB", "abababab", 2, true}, {"NODE", "", 0, false},
    };
    for (const Case& c : cases) {
        KeywordSearch search = PrepareKeywordSearch(c.Keyword);
        const char* begin = c.Text.data();
        const char* end = begin + c.Text.size();
        EXPECT_EQ(CountOccurrences(search, begin, end, end), c.Count) << c.Keyword << " in " << c.Text;
        EXPECT_EQ(search.Overlaps, c.Overlaps) << c.Keyword;
    }
}
