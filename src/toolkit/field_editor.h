// The one-line field through which every question is asked.
#pragma once
#include <string>
#include <string_view>

// The characters a field takes: printable ASCII but the tilde (every question
// whose answer goes into a door file), or those and the upper half of code page
// 437 (a file name: its accented letters must reach the file system).
enum class FieldKeys { Printable, WithUpperHalf };

// What Esc does in a field: back out of the question, so the caller keeps what
// it had (a setting, a file), or end the answer as Enter does.
enum class FieldEscape { BacksOut, Answers };

// Asks on a row of its own; `required` 1 refuses an empty answer unless a
// default stands in for it. Returns with the cursor at column 1 of the next row;
// false when Esc backed out, `result` then empty.
bool EditField(std::string_view prompt, std::string_view default_answer, std::string& result,
               int maximum_length, int required, FieldKeys keys = FieldKeys::Printable,
               FieldEscape escape = FieldEscape::Answers);
