#include <gtest/gtest.h>

#include <clocale>

#include "cli/cli_text.h"

namespace {

TEST(CliTextTest, ArgumentsAreUtf8AndOnlyWhatAPromptTakesReachesAFile) {
    struct Case {
        std::string Utf8;
        bool Taken;
        std::string Why;  // part of the refusal
    } const cases[] = {
        {"Plain ASCII text {}", true, ""},
        {"", true, ""},
        {"caf\xc3\xa9", false, "'\xc3\xa9'"},          // code page 437 has it, the prompts do not take it
        {"tilde~", false, "'~'"},                     // separates the fields of a post
        // Refused in the same words as any character the prompts do not take.
        {"euro \xe2\x82\xac", false, "holds '\xe2\x82\xac': the door takes printable ASCII characters other than ~"},
        {"caf\xc3\xa9 \xe2\x82\xac", false, "holds '\xc3\xa9': the door takes printable ASCII"},  // the first one named
        {"broken \xc3", false, "not UTF-8"},
        {"overlong \xc0\xaf", false, "not UTF-8"},
        {"tab\there", false, "a control character (code 9)"},
    };
    for (const Case& c : cases) {
        std::string cp437 = "untouched", refusal;
        EXPECT_EQ(DoorTextArgument(c.Utf8, cp437, refusal), c.Taken) << c.Utf8;
        if (c.Taken) {
            EXPECT_EQ(cp437, c.Utf8);
            EXPECT_EQ(OutputText(cp437), c.Utf8);
        } else {
            EXPECT_EQ(cp437, "untouched");
            EXPECT_NE(refusal.find(c.Why), std::string::npos) << refusal;
        }
    }
}

TEST(CliTextTest, FileTextsComeOutAsTheirGlyphsInUtf8) {
    // Byte 0x01 has a glyph in code page 437, so it comes out as a smiling face and not as a
    // control character.
    EXPECT_EQ(OutputText("caf\x82 \xc4\xcd \x01"), "caf\xc3\xa9 \xe2\x94\x80\xe2\x95\x90 \xe2\x98\xba");
}

}  // namespace

namespace {

// The plain C locale of a cron job and a UTF-8 locale take the same texts.
TEST(CliTextTest, TheCLocaleAndAUtf8LocaleAgree) {
    for (const char* locale : {"C", "C.UTF-8"}) {
        // Null means the system lacks this locale; the round is then skipped, not failed.
        if (!std::setlocale(LC_CTYPE, locale)) continue;
        std::string cp437, refusal;
        EXPECT_TRUE(DoorTextArgument("Hello {there}", cp437, refusal)) << locale;
        EXPECT_FALSE(DoorTextArgument("\xe2\x82\xac", cp437, refusal)) << locale;
        EXPECT_EQ(OutputText("\x82"), "\xc3\xa9") << locale;
    }
    // The locale belongs to the whole process, so later tests would inherit the last one set.
    std::setlocale(LC_CTYPE, "C");
}

}  // namespace

namespace {

TEST(CliTextTest, AnArgumentInAMessageIsShortAndHoldsNoControlCharacter) {
    EXPECT_EQ(QuotedArgument("600"), "'600'");
    EXPECT_EQ(QuotedArgument(std::string(100000, 'x')), "'" + std::string(40, 'x') + "'...");
    EXPECT_EQ(QuotedArgument("a\tb\nc\x1b[2J"), "'a?b?c?[2J'");
    // The limit of 40 counts characters, not bytes: 39 x and one two-byte letter fill it, and the
    // cut falls between the two letters, not inside one.
    EXPECT_EQ(QuotedArgument(std::string(39, 'x') + "\xc3\xa9\xc3\xa9"), "'" + std::string(39, 'x') + "\xc3\xa9'...");
}

}  // namespace
