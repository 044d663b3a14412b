// Keys as the DOS keyboard gave them: one character, or a zero byte followed by
// the PC scan code of an extended key.
#pragma once
#include <string>

namespace Key {
inline const std::string Enter = "\r";
inline const std::string Escape = "\x1b";
inline const std::string Backspace = "\b";
inline const std::string Tab = "\t";
inline std::string Extended(int scan) { return std::string(1, '\0') + static_cast<char>(scan); }
inline const std::string Up = Extended(72);
inline const std::string Down = Extended(80);
inline const std::string Left = Extended(75);
inline const std::string Right = Extended(77);
inline const std::string Home = Extended(71);
inline const std::string End = Extended(79);
inline const std::string PageUp = Extended(73);
inline const std::string PageDown = Extended(81);
inline const std::string Insert = Extended(82);
inline const std::string Delete = Extended(83);
inline std::string Function(int n) { return Extended(n <= 10 ? 58 + n : 122 + n); }  // F1-F10 59-68, F11 133, F12 134
}  // namespace Key

// Never waits: "" when no key is pending.
std::string ReadKey();
bool KeyPending();
// How many of the next KeyPending() calls, up to `wanted`, are sure to find no key
// and to do nothing else: they count as made, so the caller goes without them.
// 0 where every call looks (the simulation).
int SkipKeyPending(int wanted);
