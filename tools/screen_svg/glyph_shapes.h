// Line, block and box glyphs drawn as rectangles, so that rules and the title
// lettering join up from cell to cell whatever font the viewer has.
#pragma once
#include <vector>

constexpr int CellWidth = 10;
constexpr int CellHeight = 20;

struct ShapeRect {
    int X0, Y0, X1, Y1;   // inside the cell, X1 and Y1 exclusive
    double Opacity = 1.0;
};

// Empty for a glyph that is written as text.
std::vector<ShapeRect> GlyphShape(char32_t code_point);
// A shape whose every rectangle spans the cell's width, so a run of such
// cells can be drawn as one rectangle per stroke.
bool SpansCellWidth(const std::vector<ShapeRect>& shape);
