/*
 * Drives EditField with scripted keystrokes on a simulated screen and checks both the string it
 * hands back and the cells it paints. The order is the same throughout: start a simulation, place
 * the cursor and script any keys, then call the field inside RunRoutine. RunRoutine comes back
 * even when the script runs dry with the field still open, and its outcome tells a finished field
 * from one waiting for a key. Some tests let the keys run out on purpose, so that the screen can
 * be read in the middle of an edit.
 */
#include <gtest/gtest.h>

#include "platform/keyboard.h"
#include "platform/simulation.h"
#include "platform/text_screen.h"
#include "support/run_outcome.h"
#include "support/screen_checks.h"
#include "support/simulated_test.h"
#include "toolkit/field_editor.h"

namespace {

// Keeps the answer beside the outcome, because an empty string alone can't show whether the field
// accepted it or is still waiting.
struct Asked {
    std::string Answer;
    RunOutcome Outcome;
};

// Ask serves the tests that need only the five basic arguments and a start at column 1. Tests that
// pass a key set or an escape mode, or start elsewhere, set up the simulation themselves.
class EditFieldTest : public SimulatedTest {
protected:
    Asked Ask(std::string_view prompt, std::string_view default_answer, int length, int required,
              const std::vector<std::string>& keys);
};

// Asks on row 3 with the scripted keys; the answer is what EditField returned.
Asked EditFieldTest::Ask(std::string_view prompt, std::string_view default_answer, int length, int required,
                         const std::vector<std::string>& keys) {
    // A new simulation for each call lets one test ask several times without the screen of the
    // previous round showing through.
    StartSimulation();
    for (const std::string& key : keys) ScriptKey(key);
    Locate(3, 1);
    Asked asked;
    // The lambda holds asked by reference, so EditField writes straight into the struct that is
    // returned.
    asked.Outcome = RunRoutine([&] { EditField(prompt, default_answer, asked.Answer, length, required); });
    return asked;
}

// Splits text into one-byte keys: "Bob\r" gives four, the last being Enter. Bytes above 127 stay
// single keys too.
std::vector<std::string> Typed(std::string_view text) {
    std::vector<std::string> keys;
    for (char c : text) keys.emplace_back(1, c);
    return keys;
}

// Joins key lists in playing order, so named keys such as Key::Up can precede typed text. The left
// list is taken by value, which leaves the caller's copy unchanged.
std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST_F(EditFieldTest, AFileNameFieldTakesTheUpperHalfOfTheCodePage) {
    // The same keys run under both key sets: \x82 is dropped by Printable and kept by
    // WithUpperHalf. The literal "\x7f" "b" is split because a hex escape would otherwise take the
    // b as another digit.
    const struct {
        FieldKeys Keys;
        const char* Typed;
        const char* Answer;
    } cases[] = {
        {FieldKeys::Printable, "caf\x82.txt\r", "caf.txt"},
        {FieldKeys::WithUpperHalf, "caf\x82.txt\r", "caf\x82.txt"},
        {FieldKeys::WithUpperHalf, "  \x82t\xe9  \r", "\x82t\xe9"},  // blanks trimmed, the rest kept
        {FieldKeys::WithUpperHalf, "a~\x7f" "b\r", "ab"},              // no tilde, no DEL
    };
    for (const auto& c : cases) {
        StartSimulation();
        for (const std::string& key : Typed(c.Typed)) ScriptKey(key);
        Locate(3, 1);
        std::string answer;
        RunRoutine([&] { EditField("Name", "", answer, 40, 0, c.Keys); });
        EXPECT_EQ(answer, c.Answer) << c.Typed;
        // Only the second case gets here. "Name: " fills columns 1 to 6, so the eight characters
        // typed must stand in columns 7 to 14.
        if (c.Keys == FieldKeys::WithUpperHalf && answer == "caf\x82.txt") {
            EXPECT_EQ(TextAt(3, 7, 14), "caf\x82.txt") << "echoed as typed";
        }
    }
}

TEST_F(EditFieldTest, AnswersDefaultsAndCleaning) {
    // Cleaning belongs to Enter and Esc, not to a full field: " a " with length 3 ends at its
    // third key and keeps both blanks. A blank counts as input, so " \r" satisfies Required and
    // only then is trimmed to nothing. In "abc\b\bd\r" the two backspaces leave "a", and d makes
    // it "ad".
    const struct {
        const char* Name;
        const char* Default;
        int Length;
        int Required;
        std::vector<std::string> Keys;
        const char* Answer;
    } cases[] = {
        {"typed and Enter", "", 40, 0, Typed("Bob\r"), "Bob"},
        {"Esc accepts too", "", 40, 0, Typed("Bob\x1b"), "Bob"},
        {"Enter on empty gives the default", "UNKNOWN", 40, 0, Typed("\r"), "UNKNOWN"},
        {"blanks are trimmed on Enter", "", 40, 0, Typed("  x  \r"), "x"},
        {"a blank alone cleans to empty", "", 40, 1, Typed(" \r"), ""},
        {"length 1 ends at the first key", "0", 1, 0, Typed("7"), "7"},
        {"length 1 Enter gives the default", "0", 1, 0, Typed("\r"), "0"},
        {"a full answer is not cleaned", "", 3, 0, Typed(" a "), " a "},
        {"tilde and above are refused", "", 10, 0, Typed("a~\x7f\xe9" "b\r"), "ab"},
        {"backspace erases", "", 10, 0, Typed("abc\b\bd\r"), "ad"},
        {"backspace on empty does nothing", "", 10, 0, Typed("\b\bz\r"), "z"},
        {"extended keys and tab are ignored", "", 10, 0,
         std::vector<std::string>{Key::Up, Key::Function(1), "\t"} + Typed("q\r"), "q"},
        {"required with a default takes it", "N", 1, 1, Typed("\r"), "N"},
    };
    for (const auto& c : cases) {
        Asked asked = Ask("Prompt", c.Default, c.Length, c.Required, c.Keys);
        // Needed beside the answer check: where the expected answer is empty, a field still
        // waiting could pass that check alone.
        EXPECT_TRUE(asked.Outcome.Returned) << c.Name;
        EXPECT_EQ(asked.Answer, c.Answer) << c.Name;
    }
}

TEST_F(EditFieldTest, RequiredWithoutDefaultWaitsForText) {
    // With no default to fall back on, neither Enter nor Esc ends an empty required field, so the
    // script runs out while it waits. The second round shows that the refused keys leave no trace
    // in "hi".
    Asked asked = Ask("AutoMessage", "", 76, 1, Typed("\r\x1b"));
    EXPECT_TRUE(asked.Outcome.WaitingForKey);
    asked = Ask("AutoMessage", "", 76, 1, Typed("\r\x1bhi\r"));
    EXPECT_EQ(asked.Answer, "hi");
}

// Where Esc backs out, it ends the field whatever was typed, and even where an
// empty answer is refused; Enter keeps taking the default.
TEST_F(EditFieldTest, EscBacksOutWhereTheCallerAsksForIt) {
    const struct {
        const char* Name;
        const char* Default;
        int Required;
        const char* Typed;
        bool Answered;
        const char* Answer;
    } cases[] = {
        {"Esc on an empty field", "300", 0, "\x1b", false, ""},
        {"Esc after typing", "300", 0, "12\x1b", false, ""},
        {"Esc where an answer is required", "", 1, "\r\x1b", false, ""},
        {"Enter still takes the default", "300", 0, "\r", true, "300"},
        {"Enter takes what was typed", "300", 0, "600\r", true, "600"},
    };
    for (const auto& c : cases) {
        StartSimulation();
        ScriptKeys(c.Typed);
        Locate(3, 1);
        // Both variables start with values the Esc cases must change, so a field that returned
        // without setting them would fail.
        std::string answer = "before";
        bool answered = true;
        RunOutcome outcome = RunRoutine([&] {
            answered = EditField("Prompt", c.Default, answer, 5, c.Required, FieldKeys::Printable, FieldEscape::BacksOut);
        });
        // Stops the test here, since the checks below mean nothing for a field that is still open.
        ASSERT_TRUE(outcome.Returned) << c.Name;
        EXPECT_EQ(answered, c.Answered) << c.Name;
        EXPECT_EQ(answer, c.Answer) << c.Name;
        // Backing out must leave the screen as an accepted answer does: next row, column 1, cursor
        // hidden, foreground 15.
        EXPECT_EQ(CursorRow(), 4) << c.Name;
        EXPECT_EQ(CursorColumn(), 1) << c.Name;
        EXPECT_FALSE(Screen().CursorVisible) << c.Name;
        EXPECT_EQ(Screen().Foreground, 15) << c.Name;
    }
}

TEST_F(EditFieldTest, LayoutWithDefaultAndTheFinishedAnswerInGreen) {
    Asked asked = Ask("Name", "UNKNOWN", 40, 0, Typed("\r"));
    // The default in brackets makes the prompt 16 cells long, so the box starts at column 17 and
    // its 40 cells end at column 56.
    EXPECT_EQ(TextAt(3, 1, 16), "Name [UNKNOWN]: ");
    EXPECT_EQ(ForegroundAt(3, 1), 15);
    EXPECT_EQ(ForegroundAt(3, 5), 7);   // blank
    EXPECT_EQ(ForegroundAt(3, 6), 7);   // [
    EXPECT_EQ(TextAt(3, 17, 23), "UNKNOWN");
    EXPECT_EQ(ForegroundAt(3, 17), 10);
    EXPECT_EQ(BackgroundAt(3, 17), 1);
    EXPECT_EQ(BackgroundAt(3, 56), 1);  // the box is 40 cells wide
    EXPECT_EQ(BackgroundAt(3, 57), 0);
    EXPECT_EQ(CursorRow(), 4);
    EXPECT_EQ(CursorColumn(), 1);
    EXPECT_FALSE(Screen().CursorVisible);
    EXPECT_EQ(Screen().Foreground, 15);
}

TEST_F(EditFieldTest, ALongFieldCountsDownAndScrollsHorizontally) {
    StartSimulation();
    Locate(3, 1);
    std::string answer;
    // No Enter follows, so the field is still open when the screen is read. With 59 of 76
    // characters typed, the counter shows 17, filled out to three cells with \xF9.
    ScriptKeys(std::string(59, 'a'));
    RunRoutine([&] { EditField("AutoMessage", "", answer, 76, 0); });
    // Box from column 14, 61 cells; counter " [" then 3 cells and "]" ends at column 80.
    EXPECT_EQ(TextAt(3, 75, 80), " [\xF9" "17]");
    EXPECT_EQ(ForegroundAt(3, 76), 9);
    EXPECT_EQ(ForegroundAt(3, 77), 8);
    EXPECT_EQ(ForegroundAt(3, 78), 11);
    EXPECT_EQ(TextAt(3, 14, 72), std::string(59, 'a'));

    StartSimulation();
    Locate(3, 1);
    // 61 characters are one more than the 60 the box shows beside its cursor cell, so the first
    // one scrolls out of view. The counter stands at 76 - 61 = 15.
    ScriptKeys(std::string(60, 'a') + "b");
    RunRoutine([&] { EditField("AutoMessage", "", answer, 76, 0); });
    // From the 61st character on the box shows the last 60, its last cell kept for the cursor.
    EXPECT_EQ(TextAt(3, 14, 73), std::string(59, 'a') + "b");
    EXPECT_EQ(CursorColumn(), 74);
    EXPECT_EQ(TextAt(3, 77, 79), "\xF9" "15");
}

TEST_F(EditFieldTest, TheCounterStartsAtTheLimitCutTo999) {
    StartSimulation();
    Locate(3, 1);
    // No keys are scripted: the field paints itself and waits, which shows the counter before
    // anything is typed. A limit of 1200 wouldn't fit the three cells and appears as 999.
    RunRoutine([] {
        std::string answer;
        EditField("AutoMessage", "", answer, 1200, 0);
    });
    EXPECT_EQ(TextAt(3, 77, 79), "999");
    StartSimulation();
    Locate(3, 1);
    RunRoutine([] {
        std::string answer;
        EditField("AutoMessage", "", answer, 76, 0);
    });
    EXPECT_EQ(TextAt(3, 77, 79), "\xF9" "76");
    EXPECT_EQ(BackgroundAt(3, 74), 1);
    EXPECT_EQ(BackgroundAt(3, 75), 0);
}

TEST_F(EditFieldTest, AFieldStartsOnARowOfItsOwn) {
    StartSimulation();
    // Starting at column 10 makes the field move down to row 4, column 1, instead of writing into
    // a row already in use.
    Locate(3, 10);
    ScriptKeys("\r");
    std::string answer;
    RunRoutine([&] { EditField("Q", "", answer, 5, 0); });
    EXPECT_EQ(TextAt(4, 1, 3), "Q: ");
}

}  // namespace
