// What the automessage commands share: the settling pause after each answer,
// and today's date as numbers.
#pragma once
#include <string>
#include <string_view>

#include "shell/console.h"

// The idle gauge emptied and the prompt row blanked, before Add, Delete and Edit.
void StartCommand(Console& console);
// 0.1 second in which keys typed ahead are read and dropped.
void SettleAfterAnswer();
// One question of Add, Delete or Edit; false when Esc backed out, which ends the
// command with nothing saved.
bool AskCommandField(std::string_view prompt, std::string_view default_answer, std::string& answer,
                     int maximum_length, int required);

struct CalendarDay {
    int Month = 0;
    int Day = 0;
    int Year = 0;
};
CalendarDay Today();
