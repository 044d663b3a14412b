// Code page 437, the character set of the DOS screen, as Unicode.
#pragma once
#include <string>

// The Unicode code point of every code page 437 byte, the glyphs of 0x00-0x1F included.
char32_t Cp437CodePoint(unsigned char code);
// The same as UTF-8.
std::string Cp437Utf8(unsigned char code);
// Any code point as UTF-8.
std::string Utf8Text(char32_t code_point);
// The byte whose glyph is this code point; 0 when there is none.
unsigned char Cp437FromCodePoint(char32_t code_point);
// An ASCII character standing in for the glyph where the terminal's character
// set lacks it: box lines as - | + (= for double rules), blocks as #, dots as .
char Cp437StandIn(unsigned char code);
