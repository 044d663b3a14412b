/*
 * Checks the colour MenuBar gives each character, the foreground it leaves behind and where the
 * cursor ends up, by drawing bars on a simulated screen and reading the cells back.
 */
#include <gtest/gtest.h>

#include "platform/simulation.h"
#include "platform/text_screen.h"
#include "support/screen_checks.h"
#include "support/simulated_test.h"
#include "toolkit/menu_bar.h"

class MenuBarTest : public SimulatedTest {};

namespace {

TEST_F(MenuBarTest, HotKeysInTheirColourBracketsGreyTheRestWhite) {
    // Colours holds one hex digit per column: 7 for a bracket, c for a key in colour 12, f for the
    // rest. LeftColour is that of the last character drawn, so a bar ending in "]" leaves 7.
    const struct {
        const char* Text;
        const char* Colours;
        int LeftColour;
    } cases[] = {
        {"[A]dd  [D]elete One", "7c7ffff7c7ffffffffff", 15},
        {"plain", "fffff", 15},
        {"A[u]to Command Line: ", "f7c7fffffffffffffffff", 15},
        {"(x<y>z]", "7c7c7f7", 7},
        {"no close [x", "fffffffff7c", 12},
    };
    for (const auto& c : cases) {
        StartSimulation();
        Locate(3, 1);
        SetColours(15, 4);
        MenuBar(c.Text, 12, 0);
        std::string expected = c.Colours;
        EXPECT_EQ(RowColours(3).substr(0, std::string(c.Text).size()), expected.substr(0, std::string(c.Text).size()))
            << c.Text;
        EXPECT_EQ(BackgroundAt(3, 1), 4) << "the background is left alone";
        EXPECT_EQ(Screen().Foreground, c.LeftColour) << c.Text;
    }
}

TEST_F(MenuBarTest, AnEightyColumnBarWithALineEndGoesToTheNextRow) {
    StartSimulation();
    Locate(3, 1);
    // Eighty characters fill the row exactly, and the line end must not add a blank row after
    // them.
    MenuBar(std::string(80, '-'), 11, 1);
    EXPECT_EQ(CursorRow(), 4);
    EXPECT_EQ(CursorColumn(), 1);
    Locate(6, 1);
    MenuBar("", 11, 1);
    EXPECT_EQ(CursorRow(), 7);
}

}  // namespace
