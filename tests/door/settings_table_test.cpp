// The one table of the 22 settings: what each editor and the command line
// accept, checked as read and as the float it is stored as.
#include <stdexcept>
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "door/config_file.h"
#include "door/settings_table.h"

namespace {

TEST(SettingsTableTest, TheTableHoldsEveryKeyOnceInTheWritersOrder) {
    std::string keys;
    std::set<std::string> names;
    for (const SettingRule& rule : SettingsTable()) {
        keys += rule.Key;
        names.insert(rule.Name);
        EXPECT_EQ(FindSetting(rule.Name), &rule);
        EXPECT_EQ(FindSetting(std::string(rule.Key).substr(0, 2)), &rule);
    }
    EXPECT_EQ(keys, "F1:F2:F3:F4:F5:F6:F7:F8:F9:TS:CL:AC:DE:SY:MS:C1:C2:C3:C4:C5:C6:TT:");
    EXPECT_EQ(names.size(), 22u);
    EXPECT_EQ(FindSetting("maximumtimelimit"), FindSetting("ms:"));
    EXPECT_EQ(FindSetting("Colours7"), nullptr);
    EXPECT_EQ(FindSetting(""), nullptr);
}

// Each answer as the setting's editor takes it: typed (so cleaned and no longer
// than the field), then its range on the value as read and as stored.
struct AnswerCase {
    const char* Setting;
    const char* Typed;
    bool Accepted;
    float Stored;  // numbers only
};
// A case is shown by what it types, so the list of tests is the same at every build.
void PrintTo(const AnswerCase& c, std::ostream* out) { *out << c.Setting << " '" << c.Typed << "'"; }

const AnswerCase AnswerCases[] = {
    {"AC", "2000000000", true, 2e9f},
    {"AC", "2000000001", false, 0},   // its float is 2000000000, but not as read
    {"AC", "-.99999999", false, 0},   // above -1 as read, the float -1 is not
    {"AC", "-.9999999", true, -0.9999999f},
    {"AC", "-.5", true, -0.5f},
    {"AC", "", true, 0},
    {"AC", "abc", true, 0},
    {"AC", "20000000000", false, 0},  // longer than the field
    {"C1", "15", true, 15},
    {"C1", "16", false, 0},
    {"C1", "0", false, 0},
    {"C1", ".4", true, 0.4f},
    {"C1", "15.5", false, 0},         // longer than the field
    {"C1", "", true, 15},
    {"C4", "", true, 1},
    {"DE", "3", true, 3},
    {"DE", "2", false, 0},
    {"DE", "11", false, 0},
    {"DE", "", true, 3},
    {"MS", "", true, 300},
    {"MS", "119", false, 0},
    {"MS", "120", true, 120},
    {"MS", "60000", true, 60000},
    {"MS", "60001", false, 0},
    {"TT", "2", true, 2},
    {"TT", "3", false, 0},
    {"TT", "x", true, 0},             // a letter counts as 0
    {"TT", " 1 ", true, 1},           // cleaned as the field cleans
};

class SettingAnswerTest : public ::testing::TestWithParam<AnswerCase> {};

TEST_P(SettingAnswerTest, IsTakenByItsSettingsRule) {
    const AnswerCase& c = GetParam();
    const SettingRule* rule = FindSetting(c.Setting);
    ASSERT_NE(rule, nullptr);
    SettingAnswer answer = AcceptSettingAnswer(*rule, c.Typed);
    EXPECT_EQ(answer.Accepted, c.Accepted);
    if (c.Accepted) {
        EXPECT_EQ(answer.Number, c.Stored);
    }
    DoorSettingsRecord settings;
    settings.MinimumAccessLevel = 77;
    for (float& colour : settings.Colours) colour = 7;
    settings.StartupDelay = settings.MaximumTimeLimit = settings.TitleFont = 7;
    EXPECT_EQ(StoreSettingAnswer(*rule, c.Typed, settings), c.Accepted);
    float expected = c.Accepted ? c.Stored : (std::string(c.Setting) == "AC" ? 77.f : 7.f);
    EXPECT_EQ(SettingNumber(*rule, settings), expected);
}

// Named by their place in the table: the typed texts hold characters a name may not.
INSTANTIATE_TEST_SUITE_P(FloatEdges, SettingAnswerTest, ::testing::ValuesIn(AnswerCases),
                         [](const auto& test) { return "Case" + std::to_string(test.index); });

// The range checks alone, for values the fields are too short to type but the
// command line and the file can give.
TEST(SettingsTableTest, ARangeHoldsOnlyForTheValueAsReadAndAsStored) {
    const struct {
        const char* Setting;
        double Value;
        bool Accepted;
    } cases[] = {
        {"AC", 2000000000.5, false}, {"AC", -0.99999999, false}, {"C1", 15.5, true},
        {"C1", 15.99999999, false},  // below 16 as read, the float 16 is not
        {"C1", 0.4, true},           {"TT", 2.99999999, false}, {"TT", -0.99999999, false},
        {"DE", 2.9999999, true},     {"DE", 10.99999999, false}, {"MS", 119.999999, false},  // its float is 120, but not as read
       
        {"MS", 60000.001, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NumberAccepted(*FindSetting(c.Setting), c.Value), c.Accepted) << c.Setting << " " << c.Value;
}

TEST(SettingsTableTest, TextsAreCleanedTruncatedToTheFieldAndSameKeepsTheText) {
    DoorSettingsRecord settings;
    settings.TopicSentence = "old";
    const SettingRule& topic = *FindSetting("TopicSentence");
    EXPECT_TRUE(StoreSettingAnswer(topic, "same", settings));
    EXPECT_EQ(settings.TopicSentence, "old");
    EXPECT_TRUE(StoreSettingAnswer(topic, "  new\ttopic  ", settings));
    EXPECT_EQ(settings.TopicSentence, "newtopic");
    EXPECT_FALSE(StoreSettingAnswer(topic, std::string(70, 'x'), settings));
    EXPECT_TRUE(StoreSettingAnswer(topic, std::string(69, 'x'), settings));
    EXPECT_TRUE(StoreSettingAnswer(topic, "", settings));
    EXPECT_EQ(settings.TopicSentence, "");
    // A macro has no SAME: the word is its text.
    const SettingRule& macro = *FindSetting("MacroKeys3");
    EXPECT_TRUE(StoreSettingAnswer(macro, " SAME ", settings));
    EXPECT_EQ(settings.MacroKeys[3], "SAME");
}

TEST(SettingsTableTest, WhatIsAcceptedIsSaidInPlainWords) {
    EXPECT_EQ(AcceptedAnswers(*FindSetting("MS")), "a number from 120 to 60000, of at most 5 characters");
    EXPECT_EQ(AcceptedAnswers(*FindSetting("AC")), "a number above -1 and at most 2000000000, of at most 10 characters");
    EXPECT_EQ(AcceptedAnswers(*FindSetting("C2")), "a number above 0 and below 16, of at most 2 characters");
    EXPECT_EQ(AcceptedAnswers(*FindSetting("TS")), "a text of at most 69 characters (SAME keeps the current one)");
    EXPECT_EQ(AcceptedAnswers(*FindSetting("F9")), "a text of at most 70 characters");
}

// The file's numbers are floats before any arithmetic.
TEST(SettingsTableTest, TheReaderWorksOnTheFloatItStores) {
    DoorSettingsRecord settings;
    ApplyConfigLines({"MS:299.99999", "DE:2.9999999", "C1:15.5", "C2:.4", "AC:-.99999999"}, settings);
    EXPECT_EQ(settings.MaximumTimeLimit, 300);
    EXPECT_EQ(settings.StartupDelay, 3.0f);
    EXPECT_EQ(settings.MinimumAccessLevel, -1.0f);
    EXPECT_EQ(ConfigFileLines(settings), (std::vector<std::string>{"C1:15.5", "C2:.4"}));
    ApplySettingDefaults(settings);
    EXPECT_EQ(settings.Colours[1], 15);
    EXPECT_EQ(settings.Colours[2], 11);
}

}  // namespace

namespace {

// The prompts' ranges and the empty answers come from the table's rules alone.
TEST(SettingsTableTest, RangesAndDefaultAnswersComeFromTheRules) {
    const struct {
        const char* Key;
        const char* Range;
        const char* Answer;
    } cases[] = {
        {"AC", "(0-2000000000)", "0"}, {"DE", "(3-10)", "3"}, {"MS", "(120-60000)", "300"},
        {"TT", "(0-2)", "0"},          {"C1", "(1-15)", "15"}, {"C4", "(1-15)", "1"},
        {"TS", "(0-0)", ""},
    };
    for (const auto& c : cases) {
        const SettingRule& rule = RequiredSetting(c.Key);
        if (rule.Kind == SettingKind::Number) {
            EXPECT_EQ(AcceptedRangeText(rule), c.Range) << c.Key;
        }
        EXPECT_EQ(DefaultAnswer(rule), c.Answer) << c.Key;
    }
    EXPECT_THROW(RequiredSetting("ZZ"), std::logic_error);
}

}  // namespace
