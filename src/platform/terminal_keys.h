// Terminal keys as the DOS keyboard gave them (see keyboard.h).
#pragma once
#include <string>

// The DOS key of a curses function key code (KEY_UP, KEY_F(1), ...);
// "" for keys the PC keyboard did not have.
std::string DosKeyOfCursesKey(int key);
// The DOS key of a typed character: ASCII as it is (Delete as Backspace),
// others by their code page 437 glyph; "" when code page 437 has none.
std::string DosKeyOfCharacter(char32_t character);
