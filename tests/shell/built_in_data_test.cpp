/*
 * Checks the built-in word lists, which are stored as one run of items and told apart only by
 * their counts. A reader hands out the items in order, and ReadSequence cuts them into month
 * names, first names, surnames and taglines. The tests then look at the total, at the borders
 * between lists and at the form of the entries, because a single missing or extra item would shift
 * all that follows it.
 */
#include "shell/built_in_data.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace {

struct BuiltInSequence {
    std::vector<std::string> MonthNames, FirstNames, Surnames, Taglines;
};

// Reads the sequence item by item, as start-up does, and splits it by the counts.
BuiltInSequence ReadSequence() {
    BuiltInReader reader;
    BuiltInSequence sequence;
    // All four calls share one reader, which moves on with each item, so their order must be the
    // stored order.
    auto take = [&](std::vector<std::string>& list, std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) list.push_back(ReadBuiltInItem(reader));
    };
    take(sequence.MonthNames, MonthNameCount);
    take(sequence.FirstNames, FirstNameCount);
    take(sequence.Surnames, SurnameCount);
    take(sequence.Taglines, TaglineCount);
    return sequence;
}

// Compares with ASCII ranges, so the locale has no influence. An empty text passes, which is why
// name lengths are checked separately.
bool LettersOnly(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    });
}

TEST(BuiltInData, HoldsExactlyTheItemsStartUpTakes) {
    BuiltInReader reader;
    for (std::size_t i = 1; i <= BuiltInItemCount; ++i) {
        // An empty item means the end of the data, so the test stops at the first one and names
        // its number.
        ASSERT_FALSE(ReadBuiltInItem(reader).empty()) << "item " << i;
    }
    EXPECT_EQ(ReadBuiltInItem(reader), "") << "an item beyond the 907th";
    EXPECT_EQ(ReadBuiltInItem(reader), "") << "reading past the end stays empty";
    EXPECT_EQ(BuiltInItemCount, 907u);
}

TEST(BuiltInData, EachListStartsAndEndsWhereTheCountsSay) {
    // A list one entry short or long would shift every later list: the first
    // first name would be a month, or a tagline would be a surname.
    const BuiltInSequence s = ReadSequence();
    EXPECT_EQ(s.MonthNames.back(), "December");
    EXPECT_TRUE(LettersOnly(s.FirstNames.front()));
    // Had the surnames taken one item too many, this would be a tagline, and its blanks or
    // punctuation would fail the check.
    EXPECT_TRUE(LettersOnly(s.Surnames.back()));
    EXPECT_FALSE(LettersOnly(s.Taglines.front()));
    EXPECT_FALSE(LettersOnly(s.Taglines.back()));
}

TEST(BuiltInData, MonthNamesInCalendarOrder) {
    const std::vector<std::string> expected{"January", "February", "March",     "April",   "May",      "June",
                                            "July",    "August",   "September", "October", "November", "December"};
    EXPECT_EQ(ReadSequence().MonthNames, expected);
}

TEST(BuiltInData, NamesAreLettersOfTheAllowedLengths) {
    const BuiltInSequence s = ReadSequence();
    struct Case {
        const char* List;
        // A reference into the sequence read above, which must therefore outlive the loop.
        const std::vector<std::string>& Names;
        std::size_t Shortest, Longest;
    };
    for (const Case& c : {Case{"first names", s.FirstNames, 2, 11}, Case{"surnames", s.Surnames, 3, 11}}) {
        for (const std::string& name : c.Names) {
            EXPECT_TRUE(LettersOnly(name)) << c.List << ": " << name;
            EXPECT_GE(name.size(), c.Shortest) << c.List << ": " << name;
            EXPECT_LE(name.size(), c.Longest) << c.List << ": " << name;
        }
    }
}

TEST(BuiltInData, ExactlyOneSurnameOccursTwice) {
    std::map<std::string, int> surnames;
    // The loop binds to a member of the returned temporary, which keeps the whole sequence alive
    // until the loop ends.
    for (const std::string& name : ReadSequence().Surnames) ++surnames[name];
    // One name less than the count means a single repeat; a name occurring three times would
    // already leave two less.
    EXPECT_EQ(surnames.size(), SurnameCount - 1);
    const auto twice = std::count_if(surnames.begin(), surnames.end(), [](const auto& e) { return e.second == 2; });
    EXPECT_EQ(twice, 1);
}

TEST(BuiltInData, TaglinesArePrintableOneLiners) {
    const BuiltInSequence s = ReadSequence();
    int with_double_blank = 0;
    for (const std::string& tagline : s.Taglines) {
        EXPECT_GE(tagline.size(), 11u) << tagline;
        EXPECT_LE(tagline.size(), 61u) << tagline;
        for (char c : tagline) {
            EXPECT_TRUE(c >= 32 && c <= 126) << tagline;
            // The tilde is the one character ruled out within the printable range.
            EXPECT_NE(c, '~') << tagline;
        }
        // Leading or trailing blanks would show as stray gaps in a made-up post.
        EXPECT_NE(tagline.front(), ' ') << tagline;
        EXPECT_NE(tagline.back(), ' ') << tagline;
        if (tagline.find("  ") != std::string::npos) ++with_double_blank;
    }
    EXPECT_GT(with_double_blank, 0) << "the two blanks after a full stop belong to the entries";
}

TEST(BuiltInData, StoredLinesAreShortAndHoldNoEmptyEntries) {
    // A comma at either end of a line, or two in a row, would make an empty entry, which a caller
    // could not tell from the end of the data.
    for (std::string_view line : BuiltInLines()) {
        EXPECT_LE(line.size(), 120u) << line;
        EXPECT_FALSE(line.empty());
        EXPECT_NE(line.front(), ',') << line;
        EXPECT_NE(line.back(), ',') << line;
        EXPECT_EQ(line.find(",,"), std::string_view::npos) << line;
    }
}

}  // namespace
