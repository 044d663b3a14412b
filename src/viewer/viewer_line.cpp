#include "viewer/viewer_line.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "platform/text_screen.h"

namespace {

constexpr int LastColumn = 80;
constexpr int TabWidth = 8;
constexpr int MatchColour = 12;

constexpr char FormFeed = 12;
constexpr char Escape = 27;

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

bool JudgeLine(ShownLine& shown, const KeywordSearch& search) {
    std::string_view text = LineText(shown);
    int colour = ColourOfText(text.data(), text.size());
    shown.Colour = static_cast<unsigned char>(colour == 0 ? 15 : colour);  // the copy of a blank line is a single space
    // The keyword has no blanks at its ends, so the trimmed copy holds it when the
    // line does; form feeds and escapes count as themselves for this test.
    const char* end = text.data() + text.size();
    shown.Found = FindKeyword(search, text.data(), end, end) != end;
    return colour == 0;
}

std::int64_t CountLineOccurrences(const ShownLine& shown, const KeywordSearch& search) {
    std::string_view text = LineText(shown);
    const char* end = text.data() + text.size();
    return CountOccurrences(search, text.data(), end, end);
}

void TakeLine(ShownLine& shown, const KeywordSearch& search, LineCounts& counts) {
    ++(JudgeLine(shown, search) ? counts.Blank : counts.Text);
    if (shown.Found) counts.Matches += CountLineOccurrences(shown, search);
}

void TakeLine(const std::string& line, ShownLine& shown, const KeywordSearch& search, LineCounts& counts) {
    shown.Borrowed = nullptr;
    shown.Text.assign(line, 0, LineLengthLimit);
    TakeLine(shown, search, counts);
}

void PrintShownLine(const ShownLine& shown, const KeywordSearch& search) {
    std::string_view text = LineText(shown);
    int column = CursorColumn();
    size_t from = 0;
    if (shown.Found) {
        const size_t size = search.Text.size();
        const char* begin = text.data();
        const char* end = begin + text.size();
        for (const char* hit = FindOccurrence(search, begin, end, end); hit != end;
             hit = FindOccurrence(search, begin + from, end, end)) {
            size_t at = static_cast<size_t>(hit - begin);
            PrintSpan(text.substr(from, at - from), shown.Colour, column);
            PrintSpan(text.substr(at, size), MatchColour, column);
            from = at + size;
        }
    }
    PrintSpan(text.substr(from), shown.Colour, column);
    PrintLineEnd();
}
