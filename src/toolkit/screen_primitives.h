// Console routines every screen is built from. They hold no state; each works
// on the console's current colour, cursor and scrolling band, and leaves a
// defined foreground colour behind. Flags are numbers: exactly 1 means set.
#pragma once
#include <string>
#include <string_view>

#include "doortext/text_cleaning.h"  // CleanText, CleanedText for the screens
#include "platform/random.h"
#include "textscan/letter_case.h"     // UpperCase for the screens

// Code page 437 characters the screens use.
namespace Glyph {
inline constexpr char Block = '\xFE';         // ■
inline constexpr char Rule = '\xC4';          // ─
inline constexpr char LeftHalf = '\xDD';      // ▌
inline constexpr char Dot = '\xF9';           // ∙
}  // namespace Glyph

void ShowStatus(std::string_view text, int colour, int line_end);
void ProgressBar(double done, double total, int width, int fill, int edge, int empty, int line_end);
void FadeRule(RandomGenerator& random, int colour1, int colour2, int colour3, int colour4, int length);
void SweepText(RandomGenerator& random, std::string_view text, int row, int final_colour, int centre);
void ClearToColumn(int column);
void PrintHalfBlock(int colour);
void MeasureScreen(int& columns, int& rows, int report);
void Pause(double seconds, int interruptible);
// Every `find` replaced by `replacement` (empty or longer); inserted text is not scanned again.
void ReplaceText(std::string& text, char find, std::string_view replacement);
void ColourText(std::string_view text, int letter, int digit, int punctuation, int other, int line_end);
