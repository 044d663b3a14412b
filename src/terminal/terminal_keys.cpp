/*
 * Translates curses key codes, typed characters and keypad sequences into DOS key strings. An
 * empty string means no key, so the input code buffers nothing for it, or tries the curses code
 * after a failed keypad match. DosKeyOfKeypadSequence only checks the shape of a whole sequence
 * and leaves its last byte to DosKeyOfKeypad.
 */
#include "terminal/terminal_keys.h"

#define NCURSES_WIDECHAR 1
#include <curses.h>

#include "doortext/codepage437.h"
#include "platform/keyboard.h"

std::string DosKeyOfCursesKey(int key) {
    switch (key) {
    case KEY_UP: return Key::Up;
    case KEY_DOWN: return Key::Down;
    case KEY_LEFT: return Key::Left;
    case KEY_RIGHT: return Key::Right;
    case KEY_HOME: case KEY_A1: case KEY_FIND: return Key::Home;
    case KEY_END: case KEY_C1: case KEY_SELECT: return Key::End;
    case KEY_PPAGE: case KEY_A3: return Key::PageUp;
    case KEY_NPAGE: case KEY_C3: return Key::PageDown;
    case KEY_IC: return Key::Insert;
    case KEY_DC: return Key::Delete;
    case KEY_BACKSPACE: return Key::Backspace;
    case KEY_ENTER: return Key::Enter;
    case KEY_BTAB: return Key::Extended(15);  // Shift-Tab
    default: break;
    }
    // KEY_F(n) is KEY_F0 + n, so the difference is the key's number: KEY_F(5) gives 5.
    if (key >= KEY_F(1) && key <= KEY_F(12)) return Key::Function(key - KEY_F0);
    return {};
}

std::string DosKeyOfCharacter(char32_t character) {
    if (character == 0) return Key::Extended(3);  // Ctrl-@, as the BIOS gave it
    if (character == 127) return Key::Backspace;  // most terminals send DEL for Backspace
    if (character < 128) return std::string(1, static_cast<char>(character));
    // Only the upper half: a typed glyph of a control code must not act as one.
    unsigned char code = CodePointToCp437(character);
    // U+00E9 (e acute) has code 130 and passes; a code below 128 yields no key.
    if (code >= 128) return std::string(1, static_cast<char>(code));
    return {};
}

std::string DosKeyOfKeypad(char32_t final) {
    if (final == 'M') return Key::Enter;
    if (final == 'X') return "=";
    if (final >= 'p' && final <= 'y') return std::string(1, static_cast<char>('0' + (final - 'p')));
    static constexpr char Operators[] = "*+,-./";  // ESC O j to o
    // The string follows the order of the final bytes: 'm' is 3 past 'j' and picks '-'.
    if (final >= 'j' && final <= 'o') return std::string(1, Operators[final - 'j']);
    return {};
}

std::string DosKeyOfKeypadSequence(std::string_view sequence) {
    if (sequence.size() != 3 || sequence[0] != '\x1b' || sequence[1] != 'O') return {};
    return DosKeyOfKeypad(static_cast<unsigned char>(sequence[2]));
}

std::string EscapeIntroducers(const std::vector<std::string>& bound) {
    std::string introducers = "[O";
    for (const std::string& sequence : bound) {
        // The size test must come first, as it guards the read of the second byte.
        if (sequence.size() < 2 || sequence[0] != '\x1b' || sequence[1] == '\x1b') continue;
        if (introducers.find(sequence[1]) == std::string::npos) introducers += sequence[1];
    }
    return introducers;
}
