/*
 * Checks the code page tables in both directions and the plain ASCII characters that stand in for
 * glyphs. The first two tests sweep the byte range, the third pins chosen glyphs.
 */
#include <gtest/gtest.h>

#include "platform/codepage437.h"

namespace {

// Starts at 1 because code 0 maps to a space, which comes back as 0x20.
TEST(TerminalCodePage, EveryGlyphComesBackFromItsCodePoint) {
    for (int code = 1; code < 256; ++code)
        EXPECT_EQ(Cp437FromCodePoint(Cp437CodePoint(static_cast<unsigned char>(code))), code) << "code " << code;
    EXPECT_EQ(Cp437CodePoint(0), U' ');
}

TEST(TerminalCodePage, StandInsArePrintableAscii) {
    for (int code = 0; code < 256; ++code) {
        char stand_in = Cp437StandIn(static_cast<unsigned char>(code));
        EXPECT_GE(stand_in, 0x20) << "code " << code;
        EXPECT_LE(stand_in, 0x7E) << "code " << code;
        if (code >= 0x20 && code < 0x7F) {
            EXPECT_EQ(stand_in, code);
        }
    }
}

// Single and double box lines share their corners and uprights: 0xDA and 0xC9 both give '+', 0xB3
// and 0xBA both '|'.
TEST(TerminalCodePage, StandInsLookLikeTheGlyphs) {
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
    // The cast makes a failure print the code as a number, not as a character.
    for (const Case& c : cases) EXPECT_EQ(Cp437StandIn(c.Code), c.StandIn) << "code " << int(c.Code);
}

}  // namespace
