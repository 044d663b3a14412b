#include "automsg/command_prompts.h"

#include <string>

#include "door/automessage_date.h"
#include "doortext/numeric_value.h"
#include "platform/clock.h"
#include "platform/text_screen.h"
#include "shell/console.h"
#include "shell/frame.h"
#include "toolkit/field_editor.h"
#include "toolkit/screen_primitives.h"

void StartCommand(Console& console) {
    console.MenuWait.IdleSeconds = 0;
    IdleGauge(console, 0, MenuIdleLimitSeconds);
    ClearPromptRow(console);
}

void SettleAfterAnswer() { Pause(0.1, 0); }

bool AskCommandField(std::string_view prompt, std::string_view default_answer, std::string& answer,
                     int maximum_length, int required) {
    return EditField(prompt, default_answer, answer, maximum_length, required, FieldKeys::Printable,
                     FieldEscape::BacksOut);
}

CalendarDay Today() {
    const std::string date = DateText();
    const DateTextParts parts = SplitDateText(date);
    CalendarDay today;
    today.Month = static_cast<int>(RoundToWhole(NumericValue(parts.Month)));
    today.Day = static_cast<int>(RoundToWhole(NumericValue(parts.Day)));
    today.Year = static_cast<int>(RoundToWhole(NumericValue(parts.Year)));
    return today;
}
