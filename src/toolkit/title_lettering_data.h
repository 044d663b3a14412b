// The titles as fixed data: rows of segments, each row ending with a line end.
// Texts are written in the source as UTF-8 for legibility and turned into code
// page 437 bytes at compile time; a glyph outside the lettering's vocabulary
// does not compile.
#pragma once
#include <cstddef>
#include <span>
#include <string_view>

#include "doortext/codepage437.h"

enum class SegmentKind {
    Colour,  // set the foreground
    Text,    // print code page 437 text; its blanks leave cells blank
    Column,  // move to a column of the same row
    Gap,     // PrintHalfBlock: a black cell, then the foreground given
};

struct TitleSegment {
    SegmentKind Kind = SegmentKind::Text;
    int Colour = 0;      // a fixed colour, used when Line is 0
    int Line = 0;        // 1 to 4: the line colour given at drawing time
    std::string_view Text;
    int Column = 0;
};

using TitleRow = std::span<const TitleSegment>;

constexpr TitleSegment InColour(int colour) { return {SegmentKind::Colour, colour, 0, {}, 0}; }
constexpr TitleSegment InLineColour(int line) { return {SegmentKind::Colour, 0, line, {}, 0}; }
constexpr TitleSegment Glyphs(std::string_view text) { return {SegmentKind::Text, 0, 0, text, 0}; }
constexpr TitleSegment ToColumn(int column) { return {SegmentKind::Column, 0, 0, {}, column}; }
constexpr TitleSegment BlackGap(int line) { return {SegmentKind::Gap, 0, line, {}, 0}; }

inline constexpr char BlankRow[] =
    "                                                                                ";
// A run of blanks (up to a row's width) to blank the cells it passes.
constexpr std::string_view BlankRun(std::size_t count) { return std::string_view(BlankRow).substr(0, count); }

// A UTF-8 literal held as the code page 437 bytes of its glyphs.
template <std::size_t N>
struct Cp437Literal {
    char Bytes[N]{};
    std::size_t Length = 0;

    consteval Cp437Literal(const char8_t (&utf8)[N]) {
        char text[N]{};
        for (std::size_t i = 0; i < N; ++i) text[i] = static_cast<char>(utf8[i]);
        const std::string_view source(text, N - 1);
        for (std::size_t i = 0; i < source.size();) {
            char32_t code = 0;
            if (!DecodeUtf8At(source, i, code)) throw "not UTF-8";
            Bytes[Length++] = static_cast<char>(Cp437Byte(code));
        }
    }

    static consteval unsigned char Cp437Byte(char32_t code) {
        if (code >= 0x20 && code <= 0x7E) return static_cast<unsigned char>(code);
        switch (code) {
            case U'▀': return 223;
            case U'▄': return 220;
            case U'█': return 219;
            case U'▌': return 221;
            case U'▐': return 222;
            case U'═': return 205;
            case U'│': return 179;
        }
        throw "glyph outside the title lettering's vocabulary";
    }
};

template <Cp437Literal Literal>
consteval std::string_view operator""_cp437() {
    return {Literal.Bytes, Literal.Length};
}

std::span<const TitleRow> BannerRows();
std::span<const TitleRow> BoldItalicRaster();
std::span<const TitleRow> EliteFont();
std::span<const TitleRow> EnhancedBlock();
