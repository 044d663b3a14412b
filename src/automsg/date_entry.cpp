/*
 * Asks for a month, a day and a year in turn on the prompt row and hands them back as text. The
 * month comes first because it decides how many days the day prompt offers, and its number goes
 * into the day's check. A refused answer asks the same field again, while a prompt that returns
 * false abandons the whole date.
 */
#include "automsg/date_entry.h"

#include "automsg/command_prompts.h"
#include "doortext/numeric_value.h"
#include "platform/clock.h"
#include "shell/frame.h"

std::optional<DateAnswers> DateEntry(Console& console, int default_month, int default_day, int default_year) {
    DateAnswers date;
    double month = 0;
    do {
        ClearPromptRow(console);
        if (!AskCommandField("Enter Month 1-12", std::to_string(default_month), date.Month,
                             static_cast<int>(MonthLength), 0))
            return std::nullopt;
        month = NumericValue(date.Month);
    } while (!MonthAccepted(month));
    int days = MonthDays(month);
    date.Month = TwoCharacters(date.Month);
    SettleAfterAnswer();

    // The default must fit the month just chosen: a default of 31 is offered as 30 when the month
    // has 30 days.
    if (default_day > days) default_day = days;
    do {
        ClearPromptRow(console);
        if (!AskCommandField("Enter Day 1-" + std::to_string(days), std::to_string(default_day), date.Day,
                             static_cast<int>(DayLength), 0))
            return std::nullopt;
    } while (!DayAccepted(NumericValue(date.Day), month));
    SettleAfterAnswer();
    date.Day = TwoCharacters(date.Day);

    for (;;) {
        // Read again at every ask: the year may turn while the prompt waits.
        int year_now = CurrentYear();
        ClearPromptRow(console);
        if (!AskCommandField("Enter Year " + std::to_string(LowestYear(year_now)) + "-" +
                                 std::to_string(HighestYear(year_now)),
                             std::to_string(default_year), date.Year, static_cast<int>(YearLength), 0))
            return std::nullopt;
        if (YearAccepted(NumericValue(date.Year), year_now)) break;
    }
    SettleAfterAnswer();
    return date;
}

std::string JoinedDate(const DateAnswers& date) { return JoinedDate(date.Month, date.Day, date.Year); }
