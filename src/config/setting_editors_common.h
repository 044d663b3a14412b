// What the setting editors share: the question on row 3 that is asked again,
// silently, until its answer will do, the SAME rule of the text settings, and
// a printer for their help texts.
#pragma once
#include <cstddef>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "door/settings_table.h"
#include "shell/console.h"

// Row 3 blanked to the right edge, then one EditField that takes an empty answer;
// nothing when Esc backed out of it.
std::optional<std::string> AskOnRow3(Console& console, std::string_view prompt, std::string_view default_answer,
                                     int maximum_length);

// A setting of the table by its key ("MS"); every editor names one that exists.
const SettingRule& Setting(std::string_view key);

// Asks with the setting's field and default until its rule takes the answer
// (silently asking again), and stores it into DoorSettings. Esc backs out: the
// setting stays as it was, and false ends the editor.
bool AskSetting(Console& console, const SettingRule& rule, std::string_view prompt);

// Help text in code page 437, written here in UTF-8 so the box lines read as
// what they draw.
std::string Utf8HelpToCp437(std::string_view utf8);
// Each line printed at `column` of a row of its own, in the current colour.
void PrintHelpLines(std::initializer_list<std::string_view> lines, int column = 1);
