#include "viewer/viewer_line.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "platform/text_screen.h"
#include "viewer/text_viewer.h"

namespace {

constexpr int LastColumn = 80;
constexpr int TabWidth = 8;
constexpr int MatchColour = 12;

constexpr char FormFeed = 12;
constexpr char Escape = 27;

// The line upper-cased into `upper`. The occurrences are taken from it with form
// feeds and escapes as blanks, as they are shown.
std::string_view UpperCased(char (&upper)[KeptLineLength], std::string_view text, bool blank_controls) {
    size_t length = std::min(text.size(), KeptLineLength);
    for (size_t i = 0; i < length; ++i) {
        char c = text[i];
        if (blank_controls && (c == FormFeed || c == Escape)) c = ' ';
        upper[i] = c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
    }
    return std::string_view(upper, length);
}

// Most lines lack even the keyword's first letter, in either case; only the
// others are upper-cased and searched.
bool MayHold(std::string_view text, std::string_view keyword) {
    char first = keyword[0];
    if (std::memchr(text.data(), first, text.size())) return true;
    return first >= 'A' && first <= 'Z' && std::memchr(text.data(), first + 32, text.size()) != nullptr;
}

// Prints part of the line from `column`: a tab goes on to the next 8-column stop,
// as the DOS console did, and nothing passes column 80, so a line stays one row.
void PrintSpan(std::string_view text, int colour, int& column) {
    SetForeground(colour);
    for (char c : text) {
        if (column > LastColumn) return;
        if (c == '\t') {
            int stop = std::min((column - 1) / TabWidth * TabWidth + TabWidth + 1, LastColumn + 1);
            for (; column < stop; ++column) PrintGlyph(' ');
            continue;
        }
        PrintGlyph(static_cast<unsigned char>(c == FormFeed || c == Escape ? ' ' : c));
        ++column;
    }
}

int ColourOfLine(unsigned char first) { return (first < 32 || first > 126) && first != '\t' ? 11 : 15; }

}  // namespace

void TakeLine(ShownLine& shown) {
    ViewerState& v = Viewer;
    std::string_view text = shown.Text;
    size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) {
        ++v.BlankLines;
        shown.Colour = 15;  // the copy of a blank line is a single space
    } else {
        ++v.TextLines;
        shown.Colour = static_cast<unsigned char>(ColourOfLine(static_cast<unsigned char>(text[first])));
    }

    shown.Found = false;
    const std::string& keyword = v.Keyword;
    if (keyword.empty() || keyword.size() > text.size() || !MayHold(text, keyword)) return;
    // The keyword has no blanks at its ends, so the trimmed copy holds it when the
    // line does; form feeds and escapes count as themselves for this test.
    char upper[KeptLineLength];
    if (UpperCased(upper, text, false).find(keyword) == std::string_view::npos) return;
    shown.Found = true;
    std::string_view searched = UpperCased(upper, text, true);
    for (size_t hit = searched.find(keyword); hit != std::string_view::npos;
         hit = searched.find(keyword, hit + keyword.size()))
        ++v.MatchCount;
}

void TakeLine(const std::string& line, ShownLine& shown) {
    shown.Text.assign(line, 0, KeptLineLength);
    TakeLine(shown);
}

void PrintShownLine(const ShownLine& shown) {
    std::string_view text = shown.Text;
    int column = CursorColumn();
    size_t from = 0;
    if (shown.Found) {
        const std::string& keyword = Viewer.Keyword;
        char upper[KeptLineLength];
        std::string_view searched = UpperCased(upper, text, true);
        for (size_t hit = searched.find(keyword); hit != std::string_view::npos; hit = searched.find(keyword, from)) {
            PrintSpan(text.substr(from, hit - from), shown.Colour, column);
            PrintSpan(text.substr(hit, keyword.size()), MatchColour, column);
            from = hit + keyword.size();
        }
    }
    PrintSpan(text.substr(from), shown.Colour, column);
    PrintLineEnd();
}
