#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "doortext/codepage437.h"

namespace {

TEST(CodePage437, EveryGlyphComesBackFromItsCodePoint) {
    for (int code = 1; code < 256; ++code)
        EXPECT_EQ(CodePointToCp437(Cp437ToCodePoint(static_cast<unsigned char>(code))), code) << "code " << code;
    // Byte 0 cannot make the round trip: it reads as a space, and the loop has shown that a space
    // goes back to 0x20.
    EXPECT_EQ(Cp437ToCodePoint(0), U' ');
}

TEST(CodePage437, StandInsArePrintableAscii) {
    for (int code = 0; code < 256; ++code) {
        char stand_in = Cp437StandIn(static_cast<unsigned char>(code));
        EXPECT_GE(stand_in, 0x20) << "code " << code;
        EXPECT_LE(stand_in, 0x7E) << "code " << code;
        if (code >= 0x20 && code < 0x7F) {
            EXPECT_EQ(stand_in, code);
        }
    }
}

TEST(CodePage437, StandInsLookLikeTheGlyphs) {
    struct Case {
        unsigned char Code;
        char StandIn;
    };
    const Case cases[] = {
        {0xC4, '-'}, {0xB3, '|'}, {0xDA, '+'}, {0xBF, '+'}, {0xC0, '+'}, {0xD9, '+'}, {0xC5, '+'},
        {0xCD, '='}, {0xBA, '|'}, {0xC9, '+'}, {0xBC, '+'},                                    // box lines
        {0xB0, '#'}, {0xB1, '#'}, {0xB2, '#'}, {0xDB, '#'}, {0xDC, '#'}, {0xDD, '#'}, {0xDE, '#'},
        {0xDF, '#'}, {0xFE, '#'},                                                                // blocks
        {0xF9, '.'}, {0xFA, '.'}, {0x07, '.'},                                                   // dots
        {0x80, 'C'}, {0x82, 'e'}, {0x9A, 'U'}, {0xA4, 'n'}, {0xE1, 'B'},                         // letters
        {0x00, ' '}, {0xFF, ' '}, {0x18, '^'}, {0x19, 'v'}, {0x1A, '>'}, {0x1B, '<'}, {0x7F, '^'},
        {0xAE, '<'}, {0xAF, '>'}, {0xF1, '+'}, {0xFD, '2'},
    };
    for (const Case& c : cases) EXPECT_EQ(Cp437StandIn(c.Code), c.StandIn) << "code " << int(c.Code);
}

TEST(CodePage437, TextsConvertBothWays) {
    std::string every_byte;
    // Starts at 1 because byte 0 would come back as a space and spoil the comparison.
    for (int code = 1; code < 256; ++code) every_byte += static_cast<char>(code);
    std::string back;
    ASSERT_TRUE(Utf8ToCp437(Cp437ToUtf8(every_byte), back));
    EXPECT_EQ(back, every_byte);

    EXPECT_EQ(Cp437ToUtf8(std::string("caf\x82 \xC4\x01")), "café ─☺");
    struct Case {
        const char* Utf8;
        bool Valid;
        std::string Cp437;
    };
    const Case cases[] = {
        {"", true, ""},
        {"café", true, "caf\x82"},
        {"a\tb\x7F", true, "a\tb\x7F"},   // ASCII control characters as themselves
        {"☺─█", true, "\x01\xC4\xDB"},
        {"€", false, ""},                 // no code page 437 form
        {"caf\xC3", false, ""},           // cut short
        {"\xC3\x28", false, ""},          // a lead byte without its continuation
        {"\xC0\xAF", false, ""},          // overlong '/'
        {"\xE0\x80\xAF", false, ""},      // overlong '/'
        {"\xED\xA0\x80", false, ""},      // a surrogate
        {"\xF4\x90\x80\x80", false, ""},  // past U+10FFFF
        {"\x82", false, ""},              // a code page 437 byte is not UTF-8
    };
    for (const Case& c : cases) {
        // The text put in beforehand shows that a failed conversion leaves the output alone:
        // "caf\xC3" must not leave "caf" behind.
        std::string out = "kept";
        EXPECT_EQ(Utf8ToCp437(c.Utf8, out), c.Valid) << c.Utf8;
        EXPECT_EQ(out, c.Valid ? c.Cp437 : "kept") << c.Utf8;
    }
}

TEST(CodePage437, ShownTextsReplaceWhatCodePage437Lacks) {
    struct Case {
        const char* Utf8;
        const char* Cp437;
    };
    // "\xAC" and "5" are separate literals because a hex escape takes in every hex digit after it,
    // so the 5 would become part of the escape.
    const Case cases[] = {
        {"caf\xC3\xA9.txt", "caf\x82.txt"},
        {"\xE6\x97\xA5\xE6\x9C\xAC.txt", "??.txt"},  // one per character
        {"bad\xFF" ".txt", "bad?.txt"},                 // one per byte that is not UTF-8
        {"cut\xC3", "cut?"},
        {"\xE2\x82\xAC" "5", "?5"},
        {"a\nb", "a\nb"},
    };
    for (const Case& c : cases) EXPECT_EQ(Utf8ToCp437Replacing(c.Utf8, '?'), c.Cp437) << c.Utf8;
}

TEST(CodePage437, TheDecoderStopsAtTheFirstFault) {
    std::vector<char32_t> points;
    // Sequences of one, two, three and four bytes, in that order.
    EXPECT_TRUE(DecodeUtf8("a\xC3\xA9\xE2\x94\x80\xF0\x9F\x98\x80", points));
    EXPECT_EQ(points, (std::vector<char32_t>{U'a', U'é', U'─', U'\U0001F600'}));
    for (char32_t point : points) {
        std::vector<char32_t> again;
        EXPECT_TRUE(DecodeUtf8(CodePointToUtf8(point), again));
        EXPECT_EQ(again, std::vector<char32_t>{point});
    }

    points.clear();
    // Unlike Utf8ToCp437, a failing DecodeUtf8 keeps the points it read before the fault.
    EXPECT_FALSE(DecodeUtf8("ab\xFF" "cd", points));
    EXPECT_EQ(points, (std::vector<char32_t>{U'a', U'b'}));

    // Position 2 is the lead byte of a three-byte sequence with only one continuation byte. After
    // the failure both arguments must be as they were, so a caller still knows where the fault
    // begins.
    std::size_t position = 2;
    char32_t point = U'x';
    EXPECT_FALSE(DecodeUtf8At("ab\xE2\x94", position, point));
    EXPECT_EQ(position, 2u);
    EXPECT_EQ(point, U'x');
}

}  // namespace
