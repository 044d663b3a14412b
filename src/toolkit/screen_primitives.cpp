/*
 * Draws by sending colours and glyphs to the console in print order, so the cursor's place on
 * entry decides where most output lands. ShowStatus and FadeRule first end a row already begun,
 * while SweepText and MeasureScreen move the cursor themselves. The random routines draw on the
 * caller's generator, and Pause waits on the clock and keyboard.
 */
#include "toolkit/screen_primitives.h"

#include <cmath>

#include "platform/clock.h"
#include "platform/keyboard.h"
#include "doortext/numeric_value.h"
#include "platform/random.h"
#include "platform/text_screen.h"

void ShowStatus(std::string_view text, int colour, int line_end) {
    if (CursorColumn() != 1) PrintLineEnd();
    SetForeground(colour);
    PrintGlyph(static_cast<unsigned char>(Glyph::Block));
    SetForeground(15);
    PrintText(" ");
    PrintText(text);
    if (line_end == 1) PrintLineEnd();
}

// The last filled block takes the edge colour unless the bar is full: width 10 at 1 of 2 gives
// four blocks in `fill`, one in `edge` and five in `empty`. Overshoot is held to the full width.
void ProgressBar(double done, double total, int width, int fill, int edge, int empty, int line_end) {
    float ratio = static_cast<float>(done) / static_cast<float>(total);
    if (ratio > 1) ratio = 1;
    long long filled = RoundToWhole(static_cast<float>(width) * ratio);
    if (filled > width) filled = width;
    SetForeground(fill);
    if (filled > 0) {
        for (long long i = 1; i < filled; ++i) PrintGlyph(static_cast<unsigned char>(Glyph::Block));
        SetForeground(ratio == 1 ? fill : edge);
        PrintGlyph(static_cast<unsigned char>(Glyph::Block));
    }
    SetForeground(empty);
    for (long long i = filled < 0 ? 0 : filled; i < width; ++i) PrintGlyph(static_cast<unsigned char>(Glyph::Block));
    if (line_end == 1) PrintLineEnd();
}

// The rule is `length` + 6 cells, three at each end shading inwards. The caller's generator is
// reseeded from the time of day, so its later draws follow from that seed.
void FadeRule(RandomGenerator& random, int colour1, int colour2, int colour3, int colour4, int length) {
    SeedRandom(random, SecondsSinceMidnight());
    if (CursorColumn() != 1) PrintLineEnd();
    const std::string rule(1, Glyph::Rule);
    if (colour1 == colour2 && colour2 == colour3 && colour3 == colour4) {
        SetForeground(colour1);
        PrintText(std::string(static_cast<size_t>(length + 6), Glyph::Rule));
        PrintLineEnd();
        return;
    }
    SetColours(colour1, 0);
    PrintText(rule);
    SetForeground(colour2);
    PrintText(rule);
    SetForeground(colour3);
    PrintText(rule);
    if (colour4 != colour3) {
        for (int i = 0; i < length; ++i) {
            // A draw of 0.5 gives 2 and colour3, 0.49 gives 1 and colour4, so the middle mixes the
            // two.
            int r = static_cast<int>(std::floor(RandomNumber(random) * 2.0f + 1.0f));
            SetForeground(r == 2 ? colour3 : colour4);
            PrintText(rule);
        }
    } else {
        PrintText(std::string(static_cast<size_t>(length), Glyph::Rule));
    }
    SetForeground(colour3);
    PrintText(rule);
    SetForeground(colour2);
    PrintText(rule);
    SetForeground(colour1);
    PrintText(rule);
    PrintLineEnd();
}

// Step d settles character d in the final colour and redraws up to eight after it, five in a dark
// band colour and three in its bright partner (4 and 12, say). Later steps overwrite that tail, so
// the whole text ends in the final colour. Centred, 20 characters start at column 31.
void SweepText(RandomGenerator& random, std::string_view text, int row, int final_colour, int centre) {
    int band = static_cast<int>(std::floor(RandomNumber(random) * 7.0f + 1.0f));
    text = text.substr(0, 80);
    int length = static_cast<int>(text.size());
    int offset = centre == 1 ? (80 - length) / 2 : 0;
    for (int d = 1; d <= length; ++d) {
        Locate(row, d + offset);
        ShowCursor(false);
        SetForeground(final_colour);
        PrintText(text.substr(static_cast<size_t>(d - 1), 1));
        SetForeground(band);
        if (d < length) PrintText(text.substr(static_cast<size_t>(d), 5));
        SetForeground(band + 8);
        // Without this test substr would throw once d + 5 passed the end.
        if (d + 5 < length) PrintText(text.substr(static_cast<size_t>(d + 5), 3));
    }
    SetForeground(final_colour);
}

// Blanks up to but not including `column`: from 5 to 10 it clears cells 5 to 9, then puts the
// cursor back.
void ClearToColumn(int column) {
    int row = CursorRow();
    int start = CursorColumn();
    if (column > start) PrintText(std::string(static_cast<size_t>(column - start), ' '));
    Locate(row, start);
}

void PrintHalfBlock(int colour) {
    SetForeground(0);
    PrintGlyph(static_cast<unsigned char>(Glyph::LeftHalf));
    SetForeground(colour);
}

// Prints blanks until the column falls back, then line ends until the row stops changing. The
// first comparisons use the values passed in, so both should start at 0. Cells are overwritten and
// rows may scroll; only the cursor is restored.
void MeasureScreen(int& columns, int& rows, int report) {
    int row = CursorRow();
    int column = CursorColumn();
    for (int i = 0; i < 299; ++i) {
        PrintText(" ");
        int previous = columns;
        columns = CursorColumn();
        if (columns < previous) {
            columns = previous;
            break;
        }
    }
    for (int i = 0; i < 299; ++i) {
        PrintLineEnd();
        int previous = rows;
        rows = CursorRow();
        if (rows == previous) break;
    }
    Locate(row, column);
    if (report == 1)
        ShowStatus("Screen Dimensions: " + std::to_string(columns) + "x" + std::to_string(rows + 1), 10, 1);
}

// An interruptible wait of whole seconds leaves the key that ends it unread for the caller. Other
// waits read keys and drop them, and one that is not interruptible runs on regardless.
void Pause(double seconds, int interruptible) {
    if (interruptible == 1 && seconds == std::floor(seconds)) {
        double deadline = ElapsedSeconds() + seconds;
        while (!KeyPending() && ElapsedSeconds() < deadline) AwaitEvent(deadline);
        return;
    }
    double deadline = ElapsedSeconds() + seconds - 0.01;
    for (;;) {
        bool read = !ReadKey().empty();
        if (interruptible == 1 && read) return;
        if (ElapsedSeconds() >= deadline) return;
        AwaitEvent(deadline);
    }
}

// `text` is replaced last, so a replacement that views part of it stays valid throughout.
void ReplaceText(std::string& text, char find, std::string_view replacement) {
    std::string result;
    result.reserve(text.size());
    for (char c : text) {
        if (c == find) {
            result += replacement;
        } else {
            result += c;
        }
    }
    text = std::move(result);
}

namespace {

enum class CharacterClass { Letter, Digit, Punctuation, Other };

// Letters and digits must be tested first, since the punctuation range 32 to 126 contains them; a
// blank counts as punctuation.
CharacterClass ClassOf(unsigned char code) {
    if (code >= 'A' && code <= 'Z') return CharacterClass::Letter;
    if (code >= 'a' && code <= 'z') return CharacterClass::Letter;
    if (code >= '0' && code <= '9') return CharacterClass::Digit;
    if (code >= 32 && code <= 126) return CharacterClass::Punctuation;
    return CharacterClass::Other;
}

}  // namespace

void ColourText(std::string_view text, int letter, int digit, int punctuation, int other, int line_end) {
    for (char c : text) {
        unsigned char code = static_cast<unsigned char>(c);
        switch (ClassOf(code)) {
            case CharacterClass::Letter: SetForeground(letter); break;
            case CharacterClass::Digit: SetForeground(digit); break;
            case CharacterClass::Punctuation: SetForeground(punctuation); break;
            case CharacterClass::Other: SetForeground(other); break;
        }
        PrintGlyph(code);
    }
    if (line_end == 1) PrintLineEnd();
}
