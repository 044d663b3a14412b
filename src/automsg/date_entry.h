// The month, day and year prompts that Add and Edit share.
#pragma once
#include <string>

struct DateAnswers {
    std::string Month;  // two characters
    std::string Day;    // two characters
    std::string Year;   // as typed
};

// Days a month may have; February always 29, as the door allows.
int MonthDays(double month);

// Asks until each answer is in range; the year range follows the system date.
DateAnswers DateEntry(int default_month, int default_day, int default_year);

// MM-DD-YYYY as the file stores it.
std::string JoinedDate(const DateAnswers& date);
