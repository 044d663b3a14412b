// Terminal keys as the DOS keyboard gave them (see keyboard.h).
#pragma once
#include <string>
#include <string_view>
#include <vector>

// The DOS key of a curses function key code (KEY_UP, KEY_F(1), ...);
// "" for keys the PC keyboard did not have.
std::string DosKeyOfCursesKey(int key);
// The DOS key of a typed character: ASCII as it is (Delete as Backspace),
// others by their code page 437 glyph; "" when code page 437 has none.
std::string DosKeyOfCharacter(char32_t character);
// The DOS key of a keypad key in application mode, sent as ESC O and `final`:
// Enter (M), the digits (p to y) and the operators (j k l m n o X: * + , - . / =)
// as the characters they bear; "" for any other final byte.
std::string DosKeyOfKeypad(char32_t final);
// The same for a whole sequence, such as the one the terminal description binds
// to a curses key code: "" unless it is ESC O and one of those final bytes.
std::string DosKeyOfKeypadSequence(std::string_view sequence);
// The bytes that may follow ESC as the start of a key sequence: the CSI and SS3
// introducers `[` and `O`, and the second byte of every sequence in `bound` that
// begins with ESC (what the terminal description binds to its keys); never ESC
// itself. After any other byte ESC was a key of its own, typed just before it.
std::string EscapeIntroducers(const std::vector<std::string>& bound);
