/*
 * Checks the parts of a post's date and converts between typed and stored form. CheckedDate cuts a
 * text at its dashes, cleans the parts, tests their lengths and then their values, and sets
 * `stored` only when all pass. SplitDateText cuts by fixed positions instead, which fits what
 * JoinedDate builds because month and day are padded to two characters.
 */
#include "door/automessage_date.h"

#include <vector>

#include "doortext/numeric_value.h"
#include "doortext/text_cleaning.h"

int MonthDays(double month) {
    switch (RoundToWhole(month)) {
        case 2: return 29;
        case 4:
        case 6:
        case 9:
        case 11: return 30;
        default: return 31;
    }
}

bool MonthAccepted(double month) { return InRangeAsStored(month, 1, 12); }

// The upper limit depends on the month, so the month has to be checked separately: MonthDays gives
// 31 for a number that is no month.
bool DayAccepted(double day, double month) { return InRangeAsStored(day, 1, MonthDays(month)); }

int LowestYear(int current_year) { return current_year - 1; }
int HighestYear(int current_year) { return current_year + 2; }

bool YearAccepted(double year, int current_year) {
    return InRangeAsStored(year, LowestYear(current_year), HighestYear(current_year));
}

std::string TwoCharacters(const std::string& answer) { return answer.size() == 1 ? "0" + answer : answer; }

std::string JoinedDate(const std::string& month, const std::string& day, const std::string& year) {
    return TwoCharacters(month) + "-" + TwoCharacters(day) + "-" + year;
}

bool CheckedDate(std::string_view text, int current_year, std::string& stored) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        size_t dash = text.find('-', start);
        // At the last part dash is npos, and npos - start still reaches past the end, so the rest
        // is taken. "3-7-2025" gives 3, 7 and 2025, stored as 03-07-2025.
        parts.push_back(CleanedText(std::string(text.substr(start, dash - start))));
        if (dash == std::string_view::npos) break;
        start = dash + 1;
    }
    if (parts.size() != 3) return false;
    const std::string& month = parts[0];
    const std::string& day = parts[1];
    const std::string& year = parts[2];
    if (month.empty() || day.empty() || year.empty()) return false;
    if (month.size() > MonthLength || day.size() > DayLength || year.size() > YearLength) return false;
    double month_value = NumericValue(month);
    if (!MonthAccepted(month_value) || !DayAccepted(NumericValue(day), month_value)) return false;
    if (!YearAccepted(NumericValue(year), current_year)) return false;
    stored = JoinedDate(month, day, year);
    return true;
}

DateTextParts SplitDateText(std::string_view date) {
    DateTextParts parts;
    parts.Month = date.substr(0, 2);
    if (date.size() > 3) parts.Day = date.substr(3, 2);
    // Under four characters, size - 4 would wrap round, hence the whole text. The parts are views
    // into the caller's text, which must outlive them.
    parts.Year = date.size() > 4 ? date.substr(date.size() - 4) : date;
    return parts;
}
