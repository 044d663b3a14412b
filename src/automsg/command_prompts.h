// What the automessage commands share: the settling pause after each answer,
// and today's date as numbers.
#pragma once

// The idle gauge emptied and the prompt row blanked, before Add, Delete and Edit.
void StartCommand();
// 0.1 second in which keys typed ahead are read and dropped.
void SettleAfterAnswer();

struct CalendarDay {
    int Month = 0;
    int Day = 0;
    int Year = 0;
};
CalendarDay Today();
