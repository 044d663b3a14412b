/*
 * Turns line, block and box code points into rectangles inside one 10 by 20 cell. GlyphShape takes
 * blocks and shades from fixed coordinates and looks box glyphs up in a table of arm weights,
 * which BoxShape expands into strokes; every other code point gives an empty shape. SpansCellWidth
 * then tells a caller whether a run of the same glyph can be stretched into wide rectangles. No
 * state is kept between calls.
 */
#include "glyph_shapes.h"

namespace {

// Weight of each arm of a box glyph: 0 none, 1 single, 2 double.
struct BoxArms {
    char32_t CodePoint;
    int Left, Right, Up, Down;
};

// Searched from front to back by code point, so the order of rows is free. {0x2554, 0, 2, 0, 2}
// has double arms to the right and down.
constexpr BoxArms BoxGlyphs[] = {
    {0x2500, 1, 1, 0, 0}, {0x2502, 0, 0, 1, 1}, {0x250C, 0, 1, 0, 1}, {0x2510, 1, 0, 0, 1},
    {0x2514, 0, 1, 1, 0}, {0x2518, 1, 0, 1, 0}, {0x251C, 0, 1, 1, 1}, {0x2524, 1, 0, 1, 1},
    {0x252C, 1, 1, 0, 1}, {0x2534, 1, 1, 1, 0}, {0x253C, 1, 1, 1, 1}, {0x2550, 2, 2, 0, 0},
    {0x2551, 0, 0, 2, 2}, {0x2552, 0, 2, 0, 1}, {0x2553, 0, 1, 0, 2}, {0x2554, 0, 2, 0, 2},
    {0x2555, 2, 0, 0, 1}, {0x2556, 1, 0, 0, 2}, {0x2557, 2, 0, 0, 2}, {0x2558, 0, 2, 1, 0},
    {0x2559, 0, 1, 2, 0}, {0x255A, 0, 2, 2, 0}, {0x255B, 2, 0, 1, 0}, {0x255C, 1, 0, 2, 0},
    {0x255D, 2, 0, 2, 0}, {0x255E, 0, 2, 1, 1}, {0x255F, 0, 1, 2, 2}, {0x2560, 0, 2, 2, 2},
    {0x2561, 2, 0, 1, 1}, {0x2562, 1, 0, 2, 2}, {0x2563, 2, 0, 2, 2}, {0x2564, 2, 2, 0, 1},
    {0x2565, 1, 1, 0, 2}, {0x2566, 2, 2, 0, 2}, {0x2567, 2, 2, 1, 0}, {0x2568, 1, 1, 2, 0},
    {0x2569, 2, 2, 2, 0}, {0x256A, 2, 2, 1, 1}, {0x256B, 1, 1, 2, 2}, {0x256C, 2, 2, 2, 2},
};

constexpr int MidX = CellWidth / 2;
constexpr int MidY = CellHeight / 2;

// The strokes of one weight across a band centred on mid: [from, to) pairs.
std::vector<std::pair<int, int>> Strokes(int weight, int mid) {
    // With mid 10, weight 1 covers 9 to 11, and weight 2 covers 6 to 8 and 12 to 14, leaving a gap
    // of 4.
    if (weight == 1) return {{mid - 1, mid + 1}};
    if (weight == 2) return {{mid - 4, mid - 2}, {mid + 2, mid + 4}};
    return {};
}

// How far past the centre an arm reaches, so that it meets the strokes
// running across it.
int Reach(int across) { return across == 2 ? 4 : 1; }

void AddHorizontal(std::vector<ShapeRect>& shape, int weight, int x0, int x1) {
    for (auto [y0, y1] : Strokes(weight, MidY)) shape.push_back({x0, y0, x1, y1});
}

void AddVertical(std::vector<ShapeRect>& shape, int weight, int y0, int y1) {
    for (auto [x0, x1] : Strokes(weight, MidX)) shape.push_back({x0, y0, x1, y1});
}

std::vector<ShapeRect> BoxShape(const BoxArms& arms) {
    std::vector<ShapeRect> shape;
    // The heavier of the two opposite arms decides how far the crossing arms must reach.
    int vertical = arms.Up > arms.Down ? arms.Up : arms.Down;
    int horizontal = arms.Left > arms.Right ? arms.Left : arms.Right;
    // Two equal arms are one stroke through the cell, which lets rules merge.
    if (arms.Left == arms.Right) {
        AddHorizontal(shape, arms.Left, 0, CellWidth);
    } else {
        // For 0x2510 the left arm runs from x 0 to 6 and the down arm from y 9 to 20, so they
        // share the square at the centre and leave no notch. An arm of weight 0 adds nothing.
        AddHorizontal(shape, arms.Left, 0, MidX + Reach(vertical));
        AddHorizontal(shape, arms.Right, MidX - Reach(vertical), CellWidth);
    }
    if (arms.Up == arms.Down) {
        AddVertical(shape, arms.Up, 0, CellHeight);
    } else {
        AddVertical(shape, arms.Up, 0, MidY + Reach(horizontal));
        AddVertical(shape, arms.Down, MidY - Reach(horizontal), CellHeight);
    }
    return shape;
}

}  // namespace

std::vector<ShapeRect> GlyphShape(char32_t code_point) {
    switch (code_point) {
        case 0x2588: return {{0, 0, CellWidth, CellHeight}};
        case 0x2580: return {{0, 0, CellWidth, MidY}};
        case 0x2584: return {{0, MidY, CellWidth, CellHeight}};
        case 0x258C: return {{0, 0, MidX, CellHeight}};
        case 0x2590: return {{MidX, 0, CellWidth, CellHeight}};
        // Shades fill the whole cell with partial opacity, so the cell's background colour shows
        // through.
        case 0x2591: return {{0, 0, CellWidth, CellHeight, 0.25}};
        case 0x2592: return {{0, 0, CellWidth, CellHeight, 0.5}};
        case 0x2593: return {{0, 0, CellWidth, CellHeight, 0.75}};
        case 0x25A0: return {{2, 6, 8, 14}};
        default: break;
    }
    for (const BoxArms& arms : BoxGlyphs)
        if (arms.CodePoint == code_point) return BoxShape(arms);
    return {};
}

bool SpansCellWidth(const std::vector<ShapeRect>& shape) {
    // Without this check an empty shape would pass the loop and count as spanning.
    if (shape.empty()) return false;
    for (const ShapeRect& r : shape)
        if (r.X0 != 0 || r.X1 != CellWidth) return false;
    return true;
}
