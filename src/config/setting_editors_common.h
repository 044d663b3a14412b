// What the setting editors share: the question on row 3 that is asked again,
// silently, until its answer will do, the SAME rule of the text settings, and
// a printer for their help texts.
#pragma once
#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>

// Row 3 blanked to the right edge, then one EditField that takes an empty answer.
std::string AskOnRow3(std::string_view prompt, std::string_view default_answer, int maximum_length);

// Asks until the answer's numeric value is acceptable; that value as the
// settings hold it. The range test sees the double, so 2000000001 is refused.
float AskForNumber(std::string_view prompt, std::string_view default_answer, int maximum_length,
                   bool (*acceptable)(double value));

// SAME in any case keeps the setting; any other answer, empty included,
// replaces it, cut to the setting's limit.
void StoreTextAnswer(std::string& setting, const std::string& answer, std::size_t limit);

// Help text in code page 437, written here in UTF-8 so the box lines read as
// what they draw.
std::string Utf8HelpToCp437(std::string_view utf8);
// Each line printed at `column` of a row of its own, in the current colour.
void PrintHelpLines(std::initializer_list<std::string_view> lines, int column = 1);
