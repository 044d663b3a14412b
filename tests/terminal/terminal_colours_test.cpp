#include <gtest/gtest.h>

#include <set>
#include <string>

#include "terminal/terminal_colours.h"

namespace {

TEST(TerminalColours, DosOrderBecomesTheTerminalsOrder) {
    // black, blue, green, cyan, red, magenta, brown, grey -> black, red, green, yellow, blue, magenta, cyan, white
    const int expected[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    for (int dos = 0; dos < 8; ++dos) {
        EXPECT_EQ(TerminalColourOfDos(dos), expected[dos]) << "colour " << dos;
        EXPECT_EQ(TerminalColourOfDos(dos + 8), expected[dos]) << "colour " << dos + 8;
    }
}

TEST(TerminalColours, NoColorRefusesColoursWhenSetToAnything) {
    const struct {
        const char* Value;
        bool Refused;
    } cases[] = {{nullptr, false}, {"", false}, {"1", true}, {"0", true}, {"no", true}, {" ", true}};
    for (const auto& c : cases)
        EXPECT_EQ(ColoursRefused(c.Value), c.Refused) << (c.Value ? '"' + std::string(c.Value) + '"' : "not set");
}

struct LookCase {
    int Foreground, Background, Colours, Pairs;
    int WantForeground, WantBackground;
    bool Bold, Blink, Reverse;
};

TEST(TerminalColours, LooksOnSixteenEightAndNoColours) {
    const LookCase cases[] = {
        {7, 0, 256, 65536, 7, 0, false, false, false},
        {12, 0, 256, 65536, 9, 0, false, false, false},   // light red is bright red
        {9, 1, 16, 256, 12, 4, false, false, false},      // light blue on blue
        {28, 0, 256, 65536, 9, 0, false, true, false},    // 16 + 12: blinking light red
        {12, 0, 8, 64, 1, 0, true, false, false},         // bright as bold on 8 colours
        {14, 6, 8, 64, 3, 3, true, false, false},         // yellow on brown
        {23, 1, 8, 64, 7, 4, false, true, false},         // blinking grey on blue
        {15, 1, 0, 0, -1, -1, true, false, true},         // no colours: bold, reverse for a background
        {8, 0, 0, 0, -1, -1, true, false, false},
    };
    for (const LookCase& c : cases) {
        TerminalLook look = LookOfDosColours(c.Foreground, c.Background, c.Colours, c.Pairs);
        SCOPED_TRACE(testing::Message() << c.Foreground << " on " << c.Background << ", " << c.Colours << " colours");
        EXPECT_EQ(look.Foreground, c.WantForeground);
        EXPECT_EQ(look.Background, c.WantBackground);
        EXPECT_EQ(look.Bold, c.Bold);
        EXPECT_EQ(look.Blink, c.Blink);
        EXPECT_EQ(look.Reverse, c.Reverse);
    }
}

// Every combination of colours has a pair of its own, never pair 0 (whatever the
// terminal's own colours are), as far as the terminal has pairs.
TEST(TerminalColours, PairsAreDistinctAndStartAtOne) {
    std::set<int> sixteen;
    for (int fg = 0; fg < 16; ++fg)
        for (int bg = 0; bg < 8; ++bg) {
            int pair = LookOfDosColours(fg, bg, 256, 65536).Pair;
            EXPECT_GE(pair, 1);
            EXPECT_EQ(LookOfDosColours(fg + 16, bg, 256, 65536).Pair, pair) << "blinking takes the same pair";
            sixteen.insert(pair);
        }
    EXPECT_EQ(sixteen.size(), 128u);
    EXPECT_LE(*sixteen.rbegin(), 128);

    std::set<int> eight;
    for (int fg = 0; fg < 8; ++fg)
        for (int bg = 0; bg < 8; ++bg) {
            int pair = LookOfDosColours(fg, bg, 8, 64).Pair;
            EXPECT_EQ(LookOfDosColours(fg + 8, bg, 8, 64).Pair, pair) << "bright takes the same pair";
            if (fg == 7 && bg == 7) {
                EXPECT_EQ(pair, 0) << "64 pairs leave grey on grey without one";
            } else {
                EXPECT_GE(pair, 1);
                EXPECT_LE(pair, 63);
                eight.insert(pair);
            }
        }
    EXPECT_EQ(eight.size(), 63u);
}

}  // namespace
