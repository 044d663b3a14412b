// The configuration screen's summary: one labelled line per door setting,
// between frame rules, in rows 5 to 22.
#pragma once
#include <string>

#include "shell/console.h"

// Draws the console's settings from row 5; it only draws (the screen raises a start-up
// delay below 3 to 3 before, as it shows it).
void DrawConfigSummary(Console& console);

// A number as this screen prints it: a blank (or the minus sign), the digits, a blank.
std::string ShownNumber(float value);

// The limit in minutes and hours, "5.00 Minutes)(0.08 Hour)" for 300 seconds.
std::string TimeLimitConversion(float limit);
