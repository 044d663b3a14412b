// The one-line field through which every question is asked.
#pragma once
#include <string>
#include <string_view>

// Asks on a row of its own; `required` 1 refuses an empty answer unless a
// default stands in for it. Returns with the cursor at column 1 of the next row.
void EditField(std::string_view prompt, std::string_view default_answer, std::string& result,
               int maximum_length, int required);
