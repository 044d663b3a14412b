// One post of BRIVELLE.DAT as a value: the door's checks of a line, the split
// that Edit offers, the date checks the prompts and the command line share, and
// the float edges of every number read from a date.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "door/automessage_date.h"
#include "door/automessage_post.h"

namespace {

// The year is fixed so that the cases do not turn with the clock. With 2026, the parser of a kept
// line takes years from 2025 on, while the check shared with the prompts takes 2025 to 2028.
constexpr int ThisYear = 2026;

// Poster and Date are compared for refused lines too, since the parser fills them in as far as it
// got. Text counts only where Valid is set, so the empty Text of a refused row expects nothing.
struct ParseCase {
    const char* Why;
    std::string Line;
    bool Valid;
    std::string Poster;
    std::string Date;
    std::string Text;
};

TEST(AutoMessagePostTest, ParsingFollowsTheDoorsRules) {
    const std::string long_text(100, 'x');
    // The date is cut to ten characters before its blanks go: " 12-22-2026" has eleven, so "
    // 12-22-202" is left, Date becomes "12-22-202" and the line is refused. Without a second
    // separator Date stays empty, even if something follows the poster.
    const std::vector<ParseCase> cases = {
        {"a plain post", "Bob~12-22-2026~Hello", true, "Bob", "12-22-2026", "Hello"},
        {"empty poster", "~12-22-2026~Hi", true, "UNKNOWN", "12-22-2026", "Hi"},
        {"blank poster", "   ~12-22-2026~Hi", true, "UNKNOWN", "12-22-2026", "Hi"},
        {"the day is not checked against the month", "Bob~02-31-2026~Hi", true, "Bob", "02-31-2026", "Hi"},
        {"last year still counts", "Bob~01-01-2025~Hi", true, "Bob", "01-01-2025", "Hi"},
        {"two years back", "Bob~12-31-2024~Hi", false, "Bob", "12-31-2024", ""},
        {"no upper bound on the year", "Bob~12-22-9999~Hi", true, "Bob", "12-22-9999", "Hi"},
        {"the date is cut to ten characters", "Bob~12-22-2026xyz~Hi", true, "Bob", "12-22-2026", "Hi"},
        {"month 13", "Bob~13-01-2026~Hi", false, "Bob", "13-01-2026", ""},
        {"month 0", "Bob~00-01-2026~Hi", false, "Bob", "00-01-2026", ""},
        {"day 32", "Bob~01-32-2026~Hi", false, "Bob", "01-32-2026", ""},
        {"day 0", "Bob~01-00-2026~Hi", false, "Bob", "01-00-2026", ""},
        {"a date that is no date", "Bob~yesterday~Hi", false, "Bob", "yesterday", ""},
        {"a month with a point", "Bob~1.-05-2026~Hi", true, "Bob", "1.-05-2026", "Hi"},
        {"no text", "Bob~12-22-2026~", false, "Bob", "12-22-2026", ""},
        {"a text of blanks", "Bob~12-22-2026~   ", false, "Bob", "12-22-2026", ""},
        {"no second separator", "Bob~12-22-2026", false, "Bob", "", ""},
        {"nothing after the poster", "Bob~", false, "Bob", "", ""},
        {"no separator at all", "Bob", false, "Bob", "", ""},
        {"the text may hold the separator", "Bob~12-22-2026~a~b", true, "Bob", "12-22-2026", "a~b"},
        {"the text is cut to 76", "Bob~12-22-2026~" + long_text, true, "Bob", "12-22-2026", long_text.substr(0, 76)},
        {"blanks around the fields", " Bob ~12-22-2026~ Hi ", true, "Bob", "12-22-2026", "Hi"},
        {"a blank before the date costs its last digit", "Bob~ 12-22-2026~Hi", false, "Bob", "12-22-202", ""},
    };
    for (const ParseCase& c : cases) {
        // A fresh post for each case, or a field left over from the case before could pass for one
        // this line had set.
        AutoMessage post;
        EXPECT_EQ(ParseAutoMessage(c.Line, post, ThisYear), c.Valid) << c.Why;
        EXPECT_EQ(post.Poster, c.Poster) << c.Why;
        EXPECT_EQ(post.Date, c.Date) << c.Why;
        if (c.Valid) {
            EXPECT_EQ(post.Text, c.Text) << c.Why;
        }
    }
}

TEST(AutoMessagePostTest, TheYearRuleFollowsTheYearGiven) {
    AutoMessage post;
    EXPECT_TRUE(ParseAutoMessage("Bob~01-01-1994~Hi", post, 1995));
    EXPECT_FALSE(ParseAutoMessage("Bob~12-31-1993~Hi", post, 1995));
    EXPECT_TRUE(ParseAutoMessage("Bob~02-31-1995~Hi", post, 1995));
    // The post holds what the last call read. This parser holds the day to 31 whatever the month,
    // so 02-31 is stored as it stands.
    EXPECT_EQ(post.Month, 2);
    EXPECT_EQ(post.Day, 31);
    EXPECT_EQ(post.Year, 1995);
}

// A date part passes only when the number as read and its 4-byte float both
// lie in range; the stored parts are the floats.
TEST(AutoMessagePostTest, TheDatesNumbersAreCheckedAsReadAndAsStored) {
    struct Case {
        const char* Date;
        bool Valid;
        float Month, Day, Year;
    };
    // The 4-byte float nearest to 0.99999999 is 1, so the stored month is 1 although the line is
    // refused; a test of the float alone would let it through. In the last row the cut to ten
    // characters comes first and leaves 12-31-2024, so the fraction that would round the year up
    // to 2025 is gone.
    const std::vector<Case> cases = {
        {"0.99999999", false, 1, 0, 0},        // the float is 1, the value is not
        {"12.0000001", false, 12, 0, 1},       // the float is 12, the value is more
        {"12-.9999999", false, 12, 1, 9999999},  // the day's float is 1: both must hold
        {"12-31-2025", true, 12, 31, 2025},
        {"12-31-2024.9999999", false, 12, 31, 2024},  // cut to ten characters: 2024
    };
    for (const Case& c : cases) {
        AutoMessage post;
        EXPECT_EQ(ParseAutoMessage(std::string("Bob~") + c.Date + "~Hi", post, ThisYear), c.Valid) << c.Date;
        EXPECT_EQ(post.Month, c.Month) << c.Date;
    }
    EXPECT_FALSE(MonthAccepted(0.99999999)) << "the float 1 alone does not make a month";
    EXPECT_FALSE(MonthAccepted(12.0000001));
    EXPECT_TRUE(MonthAccepted(12));
    // Here the limit depends on the month given: February ends at 29, and even a millionth more is
    // refused.
    EXPECT_FALSE(DayAccepted(29.000001, 2));
    EXPECT_TRUE(DayAccepted(29, 2));
    EXPECT_FALSE(YearAccepted(2024.9999999, ThisYear)) << "its float is 2025, the value is not";
    // The upper end is two years ahead, 2028 for 2026, and a fraction beyond it fails.
    // ParseAutoMessage has no such end and takes 9999.
    EXPECT_TRUE(YearAccepted(2028, ThisYear));
    EXPECT_FALSE(YearAccepted(2028.0001, ThisYear));
}

TEST(AutoMessagePostTest, MonthDaysAllowsTwentyNineForFebruaryAlways) {
    // Entry 0 is a filler, so that the month number is the index. MonthDays is given no year,
    // hence 29 for February.
    const int expected[] = {0, 31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    for (int month = 1; month <= 12; ++month) EXPECT_EQ(MonthDays(month), expected[month]) << month;
}

TEST(AutoMessagePostTest, ADateTextIsCheckedAsThePromptsCheckTheirAnswers) {
    struct Case {
        const char* Text;
        bool Accepted;
        const char* Stored;
    };
    // This check is stricter than the parser of a kept line, which takes 02-31-2026 and the year
    // 9999. A part of one character gets a leading zero, so 3-7 is stored as 03-07, but "1."
    // already fills its two places and stays. Length counts apart from value: 02026 is refused
    // though it reads as 2026.
    const std::vector<Case> cases = {
        {"12-22-2026", true, "12-22-2026"},
        {"3-7-2026", true, "03-07-2026"},
        {"1.-5-2027", true, "1.-05-2027"},  // stored as typed, as the prompt keeps it
        {"02-29-2025", true, "02-29-2025"},
        {"02-30-2025", false, ""},
        {"04-31-2026", false, ""},
        {"13-01-2026", false, ""},
        {"12-22-2024", false, ""},           // before last year
        {"12-22-2029", false, ""},           // beyond two years ahead
        {"12-22-02026", false, ""},          // longer than the field
        {"012-22-2026", false, ""},
        {"12-22", false, ""},
        {"12-22-2026-1", false, ""},
        {"--", false, ""},
        {"", false, ""},
    };
    for (const Case& c : cases) {
        std::string stored;
        EXPECT_EQ(CheckedDate(c.Text, ThisYear, stored), c.Accepted) << c.Text;
        if (c.Accepted) {
            EXPECT_EQ(stored, c.Stored) << c.Text;
        }
    }
}

TEST(AutoMessagePostTest, SplittingAKeptLine) {
    struct Case {
        std::string Line;
        PostParts Parts;
    };
    // The split checks nothing, so that a line the parser refuses can still be offered for
    // editing: the date "1" comes back as it is, and an empty poster stays empty where
    // ParseAutoMessage would put UNKNOWN. The text is still cut, here from 90 characters to 76.
    const std::vector<Case> cases = {
        {"Bob~12-22-2026~Hi", {"Bob", "12-22-2026", "Hi"}},
        {"Bob~12-22-2026~a~b", {"Bob", "12-22-2026", "a~b"}},
        {"~~", {"", "", ""}},
        {"Bob~garbled", {"Bob", "", ""}},
        {"Bob~1~" + std::string(90, 't'), {"Bob", "1", std::string(76, 't')}},
    };
    for (const Case& c : cases) {
        PostParts parts = SplitPost(c.Line);
        EXPECT_EQ(parts.Poster, c.Parts.Poster) << c.Line;
        EXPECT_EQ(parts.Date, c.Parts.Date) << c.Line;
        EXPECT_EQ(parts.Text, c.Parts.Text) << c.Line;
    }
}

TEST(AutoMessagePostTest, ATextThatCleansToNothingIsNoPostText) {
    // Control characters and 0x7F are dropped and blanks trimmed before the test for emptiness, so
    // a text of these alone is refused. A single separator is text enough.
    for (const char* text : {"", " ", "     ", "\t", "\x01\x02", " \x7F "}) EXPECT_FALSE(PostTextUsable(text)) << text;
    for (const char* text : {"x", " x ", ".", "~"}) EXPECT_TRUE(PostTextUsable(text)) << text;
}

}  // namespace

namespace {

// Every reader of a stored date cuts it by position alike.
TEST(DateTextTest, ADateTextIsSplitByPosition) {
    // Month is the first two characters, Day the fourth and fifth, Year the last four, wherever
    // the dashes are. Short dates therefore overlap: in "12-2" the year is the whole text, and
    // "12-25-26" gives "5-26".
    const struct {
        const char* Date;
        const char* Month;
        const char* Day;
        const char* Year;
    } cases[] = {
        {"12-25-2026", "12", "25", "2026"}, {"1-2-2026", "1-", "-2", "2026"}, {"12-2", "12", "2", "12-2"},
        {"12-", "12", "", "12-"},           {"", "", "", ""},                  {"12-25-26", "12", "25", "5-26"},
    };
    for (const auto& c : cases) {
        DateTextParts parts = SplitDateText(c.Date);
        EXPECT_EQ(parts.Month, c.Month) << c.Date;
        EXPECT_EQ(parts.Day, c.Day) << c.Date;
        EXPECT_EQ(parts.Year, c.Year) << c.Date;
    }
}

}  // namespace
