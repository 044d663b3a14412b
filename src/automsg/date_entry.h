// The month, day and year prompts that Add and Edit share; their checks are
// the door core's (door/automessage_date.h), which the command line uses too.
#pragma once
#include <optional>
#include <string>

#include "door/automessage_date.h"
#include "shell/console.h"

// Asks until each answer is in range; the year range follows the system date.
// Nothing when Esc backed out of one of the three.
std::optional<DateAnswers> DateEntry(Console& console, int default_month, int default_day, int default_year);

// MM-DD-YYYY as the file stores it.
std::string JoinedDate(const DateAnswers& date);
