// Code page 437, the character set of the DOS screen and of the door's files,
// to and from Unicode; and the program's one UTF-8 encoder and decoder.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// One byte: the Unicode code point of its glyph, the glyphs of 0x00-0x1F included.
char32_t Cp437ToCodePoint(unsigned char code);
// The byte whose glyph is this code point; 0 when code page 437 has none.
unsigned char CodePointToCp437(char32_t code_point);
// One byte's glyph as UTF-8.
std::string Cp437ToUtf8(unsigned char code);

// A text: every byte as its glyph's UTF-8.
std::string Cp437ToUtf8(std::string_view cp437);
// A UTF-8 text as code page 437: ASCII as itself (control characters included),
// every other character as the byte whose glyph it is. False, and `cp437` left
// unchanged, when the text is not valid UTF-8 or holds a character that code
// page 437 lacks.
bool Utf8ToCp437(std::string_view utf8, std::string& cp437);
// The same for showing a text that may hold anything (a file name): each
// character code page 437 lacks, and each byte that is not UTF-8, becomes
// `replacement`, so the result has one byte per character.
std::string Utf8ToCp437Replacing(std::string_view utf8, char replacement);

// Any code point as UTF-8.
std::string CodePointToUtf8(char32_t code_point);
// The code point that starts at `position`, which then moves past it. False, and
// both left as they were, on a malformed, overlong or truncated sequence, a
// surrogate or a code point above U+10FFFF. Usable at compile time too.
constexpr bool DecodeUtf8At(std::string_view utf8, std::size_t& position, char32_t& code_point) {
    if (position >= utf8.size()) return false;
    unsigned char lead = static_cast<unsigned char>(utf8[position]);
    std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    if (length == 0 || utf8.size() - position < length) return false;
    char32_t c = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) {
        unsigned char next = static_cast<unsigned char>(utf8[position + k]);
        if ((next & 0xC0) != 0x80) return false;
        c = (c << 6) | (next & 0x3F);
    }
    // The shortest form only; no surrogates; nothing past the last plane.
    char32_t least = length == 1 ? 0 : length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
    if (c < least || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) return false;
    code_point = c;
    position += length;
    return true;
}
// Every code point of the text, appended to `code_points`; false (with those
// before the fault appended) when the text is not valid UTF-8.
bool DecodeUtf8(std::string_view utf8, std::vector<char32_t>& code_points);

// An ASCII character standing in for the glyph where the terminal's character
// set lacks it: box lines as - | + (= for double rules), blocks as #, dots as .
char Cp437StandIn(unsigned char code);
