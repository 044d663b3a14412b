/*
 * Checks, by tables of input and expected result, how terminal input turns into the key strings of
 * a DOS program. Curses key codes, typed Unicode characters and keypad escape sequences each have
 * a translating function, and an empty result means that the input gives no key. The last test
 * covers which bytes after ESC can open a sequence, worked out from the sequences bound to keys.
 */
#include <gtest/gtest.h>

#include <curses.h>

#include <string>
#include <vector>

#include "platform/keyboard.h"
#include "terminal/terminal_keys.h"

namespace {

TEST(TerminalKeys, FunctionKeysBecomeScanCodes) {
    struct Case {
        int CursesKey;
        std::string Dos;
    };
    // F11 and F12 do not continue the run of F1 to F10: F10 is scan code 68, but F11 is 133. The
    // keypad corners KEY_A1 and KEY_C3 count as Home and PageDown, while the centre key KEY_B2
    // gives nothing.
    const Case cases[] = {
        {KEY_UP, Key::Extended(72)},     {KEY_DOWN, Key::Extended(80)},  {KEY_LEFT, Key::Extended(75)},
        {KEY_RIGHT, Key::Extended(77)},  {KEY_HOME, Key::Extended(71)},  {KEY_END, Key::Extended(79)},
        {KEY_PPAGE, Key::Extended(73)},  {KEY_NPAGE, Key::Extended(81)}, {KEY_IC, Key::Extended(82)},
        {KEY_DC, Key::Extended(83)},     {KEY_F(1), Key::Extended(59)},  {KEY_F(10), Key::Extended(68)},
        {KEY_F(11), Key::Extended(133)}, {KEY_F(12), Key::Extended(134)}, {KEY_BACKSPACE, "\b"},
        {KEY_ENTER, "\r"},               {KEY_A1, Key::Home},             {KEY_C3, Key::PageDown},
        {KEY_BTAB, Key::Extended(15)},
        // Keys the PC keyboard did not have come to nothing.
        {KEY_F(13), ""},                 {KEY_MOUSE, ""},                 {KEY_B2, ""},
        {KEY_RESIZE, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(DosKeyOfCursesKey(c.CursesKey), c.Dos) << "curses key " << c.CursesKey;
}

TEST(TerminalKeys, CharactersBecomeCodePageBytes) {
    struct Case {
        char32_t Typed;
        std::string Dos;
    };
    // Both backspace and DEL (0x7f) become "\b", and a typed NUL becomes an extended key instead
    // of a zero byte.
    const Case cases[] = {
        {U'a', "a"},        {U'Q', "Q"},       {U'\r', "\r"},       {U'\t', "\t"},     {U'\x1b', "\x1b"},
        {U'\b', "\b"},      {U'\x7f', "\b"},   {U'\x01', "\x01"},   {0, Key::Extended(3)},
        {U'é', "\x82"},     {U'ü', "\x81"},    {U'½', "\xab"},      {U'█', "\xdb"},    {U'\u00a0', "\xff"},
        // No glyph in the upper half: dropped, including the glyphs of control codes.
        {U'€', ""},         {U'☺', ""},        {U'⌂', ""},          {U'漢', ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DosKeyOfCharacter(c.Typed), c.Dos) << "typed U+" << std::hex << static_cast<unsigned>(c.Typed);
}

TEST(TerminalKeys, KeypadSequencesBecomeTheirCharacters) {
    struct Case {
        std::string_view Sequence;
        std::string Dos;
    };
    // Most final letters lie 0x40 above their character: 'p' (0x70) is '0' (0x30) and 'M' (0x4d)
    // is carriage return. 'X' for '=' breaks that pattern, and the neighbours 'i' and 'z' must
    // give nothing, so the offset alone is not enough.
    const Case cases[] = {
        {"\x1bOM", "\r"}, {"\x1bOp", "0"}, {"\x1bOq", "1"}, {"\x1bOw", "7"}, {"\x1bOy", "9"},
        {"\x1bOj", "*"},  {"\x1bOk", "+"}, {"\x1bOl", ","}, {"\x1bOm", "-"}, {"\x1bOn", "."},
        {"\x1bOo", "/"},  {"\x1bOX", "="},
        // Not the keypad: cursor and function keys, other lengths, other introducers.
        {"\x1bOA", ""},   {"\x1bOP", ""},  {"\x1bOz", ""},  {"\x1bOi", ""},  {"\x1b[M", ""},
        {"\x1bO", ""},    {"\x1bOMM", ""}, {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(DosKeyOfKeypadSequence(c.Sequence), c.Dos) << c.Sequence.substr(1);
}

TEST(TerminalKeys, EscapeIntroducersAreTheSecondBytesOfBoundSequences) {
    struct Case {
        const char* Name;
        std::vector<std::string> Bound;
        std::string Introducers;
    };
    // "[O" leads the result even with nothing bound; other second bytes follow in the order first
    // met, once each, so A, B, A adds "AB". The literals are split after \x1b because a hex escape
    // would take the A or B as a further digit.
    const Case cases[] = {
        {"none bound", {}, "[O"},
        {"xterm's CSI and SS3 keys", {"\x1b[A", "\x1bOP", "\x1b[15~", "\x1bOM"}, "[O"},
        // A VT52-like description: ESC and a letter, for the cursor keys.
        {"VT52 cursor keys", {"\x1b" "A", "\x1b" "B", "\x1b" "A"}, "[OAB"},
        // ESC ESC is two Escs; ESC alone and keys without ESC begin no sequence.
        {"not after ESC", {"\x1b\x1b[A", "\x1b", "\x7f", "\x08"}, "[O"},
    };
    for (const Case& c : cases) EXPECT_EQ(EscapeIntroducers(c.Bound), c.Introducers) << c.Name;
}

}  // namespace
