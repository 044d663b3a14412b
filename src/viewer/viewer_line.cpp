#include "viewer/viewer_line.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "platform/text_screen.h"
#include "viewer/text_viewer.h"
#include "viewer/viewer_reading.h"
#include "viewer/viewer_scan.h"

namespace {

constexpr int LastColumn = 80;
constexpr int TabWidth = 8;
constexpr int MatchColour = 12;

constexpr char FormFeed = 12;
constexpr char Escape = 27;

// The line upper-cased into `upper`, with form feeds and escapes as blanks, as
// they are shown: the occurrences are counted and highlighted in it.
std::string_view UpperCased(char (&upper)[KeptLineLength], std::string_view text) {
    size_t length = std::min(text.size(), KeptLineLength);
    for (size_t i = 0; i < length; ++i) {
        char c = text[i];
        if (c == FormFeed || c == Escape) c = ' ';
        upper[i] = c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
    }
    return std::string_view(upper, length);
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

}  // namespace

int ColourOfText(const char* text, size_t length) {
    size_t first = 0;
    while (first < length && text[first] == ' ') ++first;
    if (first == length) return 0;
    unsigned char c = static_cast<unsigned char>(text[first]);
    return (c < 32 || c > 126) && c != '\t' ? 11 : 15;
}

void CountOccurrences(std::string_view text) {
    char upper[KeptLineLength];
    const std::string& keyword = Viewer.Keyword;
    std::string_view searched = UpperCased(upper, text);
    for (size_t hit = searched.find(keyword); hit != std::string_view::npos;
         hit = searched.find(keyword, hit + keyword.size()))
        ++Viewer.MatchCount;
}

bool JudgeLine(ShownLine& shown) {
    std::string_view text = LineText(shown);
    int colour = ColourOfText(text.data(), text.size());
    shown.Colour = static_cast<unsigned char>(colour == 0 ? 15 : colour);  // the copy of a blank line is a single space
    // The keyword has no blanks at its ends, so the trimmed copy holds it when the
    // line does; form feeds and escapes count as themselves for this test.
    const char* end = text.data() + text.size();
    shown.Found =
        FindKeyword(Viewer.Search, text.data(), end, text.data() + ReadableFrom(text.data(), text.size())) != end;
    return colour == 0;
}

void TakeLine(ShownLine& shown) {
    ViewerState& v = Viewer;
    ++(JudgeLine(shown) ? v.BlankLines : v.TextLines);
    if (shown.Found) CountOccurrences(LineText(shown));
}

void TakeLine(const std::string& line, ShownLine& shown) {
    shown.Borrowed = nullptr;
    shown.Text.assign(line, 0, KeptLineLength);
    TakeLine(shown);
}

void PrintShownLine(const ShownLine& shown) {
    std::string_view text = LineText(shown);
    int column = CursorColumn();
    size_t from = 0;
    if (shown.Found) {
        const std::string& keyword = Viewer.Keyword;
        char upper[KeptLineLength];
        std::string_view searched = UpperCased(upper, text);
        for (size_t hit = searched.find(keyword); hit != std::string_view::npos; hit = searched.find(keyword, from)) {
            PrintSpan(text.substr(from, hit - from), shown.Colour, column);
            PrintSpan(text.substr(hit, keyword.size()), MatchColour, column);
            from = hit + keyword.size();
        }
    }
    PrintSpan(text.substr(from), shown.Colour, column);
    PrintLineEnd();
}
