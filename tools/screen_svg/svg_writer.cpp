/*
 * Turns a parsed screen into SVG in two passes, one for cell backgrounds and one for glyphs. Each
 * pass merges neighbouring cells into runs and files the resulting elements under their palette
 * colour, and each colour is then written as one group. Backgrounds must be written before
 * foregrounds, because SVG paints later elements over earlier ones.
 */
#include "svg_writer.h"

#include <map>
#include <sstream>

#include "glyph_shapes.h"
#include "doortext/codepage437.h"

namespace {

// DOS colour order.
const char* const Palette[16] = {
    "#000000", "#0000aa", "#00aa00", "#00aaaa", "#aa0000", "#aa00aa", "#aa5500", "#aaaaaa",
    "#555555", "#5555ff", "#55ff55", "#55ffff", "#ff5555", "#ff55ff", "#ffff55", "#ffffff",
};

constexpr int Baseline = 15;  // from the top of a cell
constexpr int FontSize = 16;

// Blank cells draw nothing in the foreground and end a text run, so no run holds spaces that an
// SVG renderer could collapse, shifting the x positions after them.
bool IsBlank(char32_t c) { return c == U' ' || c == 0xA0; }

// Quotes are not escaped, so the result fits element content but not an attribute value.
void AppendEscaped(std::string& out, char32_t c) {
    if (c == U'&') out += "&amp;";
    else if (c == U'<') out += "&lt;";
    else if (c == U'>') out += "&gt;";
    else if (c < 0x20 || (c >= 0x7F && c < 0xA0)) out += '?';  // no such character in XML
    else out += CodePointToUtf8(c);
}

std::string Rect(int x, int y, int width, int height, double opacity) {
    std::ostringstream r;
    r << "<rect x=\"" << x << "\" y=\"" << y << "\" width=\"" << width << "\" height=\"" << height << "\"";
    if (opacity < 1.0) r << " fill-opacity=\"" << opacity << "\"";
    r << "/>";
    return r.str();
}

// Elements per fill colour, so each colour is one group.
using Layer = std::map<int, std::vector<std::string>>;

// Each row is cut into runs of one background colour. Colour 0 gets no rectangle because the black
// base drawn under both layers already shows there. Every row must hold at least 80 cells.
void AddBackgrounds(const ScreenFile& screen, Layer& layer) {
    for (std::size_t row = 0; row < screen.Rows.size(); ++row) {
        const std::vector<ScreenCell>& cells = screen.Rows[row];
        for (int start = 0; start < ScreenColumns;) {
            int colour = cells[start].Background;
            int end = start + 1;
            while (end < ScreenColumns && cells[end].Background == colour) ++end;
            if (colour != 0)
                layer[colour].push_back(Rect(start * CellWidth, static_cast<int>(row) * CellHeight,
                                             (end - start) * CellWidth, CellHeight, 1.0));
            start = end;
        }
    }
}

void AddForegrounds(const ScreenFile& screen, Layer& layer) {
    for (std::size_t row = 0; row < screen.Rows.size(); ++row) {
        const std::vector<ScreenCell>& cells = screen.Rows[row];
        int top = static_cast<int>(row) * CellHeight;
        for (int start = 0; start < ScreenColumns;) {
            char32_t glyph = cells[start].Glyph;
            // Drops the blink bit, so 31 and 15 both give white and the value stays a valid
            // palette index.
            int colour = cells[start].Foreground & 15;
            if (IsBlank(glyph)) {
                ++start;
                continue;
            }
            std::vector<ShapeRect> shape = GlyphShape(glyph);
            int end = start + 1;
            if (!shape.empty()) {
                // Only a shape reaching both cell edges may be stretched over equal neighbours;
                // any other shape stays a run of one cell.
                if (SpansCellWidth(shape))
                    while (end < ScreenColumns && cells[end].Glyph == glyph && (cells[end].Foreground & 15) == colour) ++end;
                // The step equals the whole run for a spanning shape, so the body runs once per
                // start either way. A rule across all 80 columns becomes one 800-wide rectangle
                // per stroke instead of 80 pieces.
                for (int cell = start; cell < end; cell += SpansCellWidth(shape) ? end - start : 1)
                    for (const ShapeRect& r : shape) {
                        int width = SpansCellWidth(shape) ? (end - start) * CellWidth : r.X1 - r.X0;
                        layer[colour].push_back(Rect(cell * CellWidth + r.X0, top + r.Y0, width, r.Y1 - r.Y0, r.Opacity));
                    }
                start = end;
                continue;
            }
            // A run of text in one colour; each character placed on its own cell.
            while (end < ScreenColumns && !IsBlank(cells[end].Glyph) && GlyphShape(cells[end].Glyph).empty() &&
                   (cells[end].Foreground & 15) == colour)
                ++end;
            // The x attribute lists one position per character, so the columns hold even if the
            // font's advance is not 10. A two-character run from column 3 in row 2 gets x="30 40"
            // and y="55".
            std::string text = "<text x=\"";
            for (int cell = start; cell < end; ++cell) {
                if (cell > start) text += ' ';
                text += std::to_string(cell * CellWidth);
            }
            text += "\" y=\"" + std::to_string(top + Baseline) + "\">";
            for (int cell = start; cell < end; ++cell) AppendEscaped(text, cells[cell].Glyph);
            text += "</text>";
            layer[colour].push_back(text);
            start = end;
        }
    }
}

// The map is ordered by colour, so the same screen always gives the same output. Keys must lie in
// 0-15 to index the palette.
void WriteLayer(const Layer& layer, std::ostream& out) {
    for (const auto& [colour, elements] : layer) {
        out << "<g fill=\"" << Palette[colour] << "\">\n";
        for (const std::string& element : elements) out << element << "\n";
        out << "</g>\n";
    }
}

}  // namespace

void WriteScreenSvg(const ScreenFile& screen, const std::string& title, std::ostream& out) {
    int width = ScreenColumns * CellWidth;
    int height = static_cast<int>(screen.Rows.size()) * CellHeight;
    out << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << width << "\" height=\"" << height
        << "\" viewBox=\"0 0 " << width << " " << height << "\">\n";
    std::string escaped;
    for (unsigned char c : title) AppendEscaped(escaped, c);
    out << "<title>" << escaped << "</title>\n";
    // Base for the skipped colour 0 backgrounds, so it has to precede both layers.
    out << "<rect width=\"100%\" height=\"100%\" fill=\"" << Palette[0] << "\"/>\n";
    Layer backgrounds, foregrounds;
    AddBackgrounds(screen, backgrounds);
    AddForegrounds(screen, foregrounds);
    WriteLayer(backgrounds, out);
    out << "<g font-family=\"'DejaVu Sans Mono', 'Liberation Mono', Menlo, Consolas, monospace\" font-size=\""
        << FontSize << "\">\n";
    WriteLayer(foregrounds, out);
    out << "</g>\n</svg>\n";
}
