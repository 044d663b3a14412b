// The configuration screen's summary: one labelled line per door setting,
// between frame rules, in rows 5 to 22.
#pragma once
#include <string>

// Drawn from row 5; a start-up delay below 3 is raised to 3 on the way.
void DrawConfigSummary();

// A number as this screen prints it: a blank (or the minus sign), the digits, a blank.
std::string ShownNumber(float value);

// The limit in minutes and hours, "5.00 Minutes)(0.08 Hour)" for 300 seconds.
std::string TimeLimitConversion(float limit);
