// The dates a post may be given: the month, day and year prompts' checks, and
// the command line's, in one place. A check holds only when it holds for the
// number as read and for the 4-byte float it is kept as.
#pragma once
#include <string>
#include <string_view>

// Days a month may have; February always 29, as the door allows.
int MonthDays(double month);

bool MonthAccepted(double month);              // 1 to 12
bool DayAccepted(double day, double month);    // 1 to MonthDays(month)
// The years offered: last year to two years ahead.
int LowestYear(int current_year);
int HighestYear(int current_year);
bool YearAccepted(double year, int current_year);

// The most characters each answer may have (the prompts' field lengths).
inline constexpr size_t MonthLength = 2;
inline constexpr size_t DayLength = 2;
inline constexpr size_t YearLength = 4;

// A one-character month or day answer gets its leading zero.
std::string TwoCharacters(const std::string& answer);

// An MM-DD-YYYY text cut by position, as every reader of a stored date cuts
// it: the first two characters, characters 4 and 5, the last four (the whole
// text when it is shorter). Parts past a short text's end are empty.
struct DateTextParts {
    std::string_view Month;
    std::string_view Day;
    std::string_view Year;
};
DateTextParts SplitDateText(std::string_view date);

// MM-DD-YYYY as the file stores it, from the three answers as typed.
std::string JoinedDate(const std::string& month, const std::string& day, const std::string& year);

// A date given as one text M-D-YYYY, checked part by part as the prompts check
// their answers; on success `stored` holds it as the file keeps it.
bool CheckedDate(std::string_view text, int current_year, std::string& stored);
