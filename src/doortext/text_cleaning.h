// Text cleaning shared by the door files and the screens: a door file's line and
// a typed answer are cleaned by the same rule.
#pragma once
#include <string>
#include <string_view>

// The characters the door files keep: 32 to 126.
inline bool IsDoorFileCharacter(unsigned char code) { return code >= 32 && code <= 126; }
// How a check names a line that lost some of them.
inline constexpr char DroppedCharactersNote[] = "characters outside 32 to 126 dropped";

// Drops every character outside 32 to 126, then trims blanks at both ends;
// cleaning a cleaned text changes nothing.
void CleanText(std::string& text);
// The same cleaning as a value, for callers that keep the original.
std::string CleanedText(std::string text);

// The characters a prompt takes from the keyboard: 32 to 125, so a typed text
// never holds the "~" that separates the fields of a post.
inline bool IsTypeableCharacter(unsigned char code) { return code >= 32 && code <= 125; }
