#include "automsg/date_entry.h"

#include "automsg/command_prompts.h"
#include "shell/frame.h"
#include "platform/clock.h"
#include "platform/numeric_value.h"
#include "toolkit/field_editor.h"

namespace {

// The answer as typed; a single character gets its leading zero.
std::string TwoCharacters(const std::string& answer) { return answer.size() == 1 ? "0" + answer : answer; }

}  // namespace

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

DateAnswers DateEntry(int default_month, int default_day, int default_year) {
    DateAnswers date;
    double month = 0;
    do {
        ClearPromptRow();
        EditField("Enter Month 1-12", std::to_string(default_month), date.Month, 2, 0);
        month = NumericValue(date.Month);
    } while (!(month >= 1 && month <= 12));
    int days = MonthDays(month);
    date.Month = TwoCharacters(date.Month);
    SettleAfterAnswer();

    if (default_day > days) default_day = days;
    double day = 0;
    do {
        ClearPromptRow();
        EditField("Enter Day 1-" + std::to_string(days), std::to_string(default_day), date.Day, 2, 0);
        day = NumericValue(date.Day);
    } while (!(day >= 1 && day <= days));
    SettleAfterAnswer();
    date.Day = TwoCharacters(date.Day);

    for (;;) {
        // Read again at every ask: the year may turn while the prompt waits.
        int year_now = CurrentYear();
        int lowest = year_now - 1;
        int highest = year_now + 2;
        ClearPromptRow();
        EditField("Enter Year " + std::to_string(lowest) + "-" + std::to_string(highest), std::to_string(default_year),
                  date.Year, 4, 0);
        double year = NumericValue(date.Year);
        if (year >= lowest && year <= highest) break;
    }
    SettleAfterAnswer();
    return date;
}

std::string JoinedDate(const DateAnswers& date) { return date.Month + "-" + date.Day + "-" + date.Year; }
