#include "viewer/viewer_line.h"

#include <algorithm>
#include <string_view>

#include "platform/text_screen.h"
#include "viewer/text_viewer.h"

namespace {

constexpr int LastColumn = 80;
constexpr int TabWidth = 8;
constexpr int MatchColour = 12;

constexpr unsigned char FormFeed = 12;
constexpr unsigned char Escape = 27;

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }

// Prints part of the line from `column`: a tab goes on to the next 8-column stop,
// as the DOS console did, and nothing passes column 80, so a line stays one row.
void PrintSpan(std::string_view text, int colour, int& column) {
    SetForeground(colour);
    for (char c : text) {
        if (column > LastColumn) return;
        if (c == '\t') {
            int stop = std::min((column - 1) / TabWidth * TabWidth + TabWidth + 1, LastColumn + 1);
            for (; column < stop; ++column) PrintGlyph(' ');
        } else {
            PrintGlyph(static_cast<unsigned char>(c));
            ++column;
        }
    }
}

int ColourOfLine(unsigned char first) { return (first < 32 || first > 126) && first != '\t' ? 11 : 15; }

}  // namespace

void ShowFileLine(std::string& line) {
    ViewerState& v = Viewer;
    char upper_bytes[KeptLineLength];
    size_t length = std::min(line.size(), KeptLineLength);
    for (size_t i = 0; i < length; ++i) upper_bytes[i] = Upper(line[i]);
    std::string_view upper(upper_bytes, length);

    size_t first = upper.find_first_not_of(' ');
    std::string_view trimmed;
    if (first != std::string_view::npos) trimmed = upper.substr(first, upper.find_last_not_of(' ') - first + 1);
    if (trimmed.empty()) {
        ++v.BlankLines;
        trimmed = " ";
    } else {
        ++v.TextLines;
    }
    v.LineColour = ColourOfLine(static_cast<unsigned char>(trimmed[0]));
    bool found = !v.Keyword.empty() && trimmed.find(v.Keyword) != std::string_view::npos;

    for (size_t i = 0; i < length; ++i) {
        unsigned char c = static_cast<unsigned char>(line[i]);
        if (c == FormFeed || c == Escape) line[i] = upper_bytes[i] = ' ';
    }

    std::string_view text(line.data(), length);
    int column = CursorColumn();
    size_t from = 0;
    if (found) {
        if (v.Mode == ViewMode::Next) {
            v.Mode = ViewMode::Normal;
            v.ModeLabel.clear();
        }
        const size_t size = v.Keyword.size();
        for (size_t hit = upper.find(v.Keyword); hit != std::string_view::npos; hit = upper.find(v.Keyword, from)) {
            ++v.MatchCount;
            PrintSpan(text.substr(from, hit - from), v.LineColour, column);
            PrintSpan(text.substr(hit, size), MatchColour, column);
            from = hit + size;
        }
    }
    PrintSpan(text.substr(from), v.LineColour, column);
    PrintLineEnd();
}
