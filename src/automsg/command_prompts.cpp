#include "automsg/command_prompts.h"

#include <string>

#include "platform/clock.h"
#include "platform/keyboard.h"
#include "platform/numeric_value.h"
#include "platform/text_screen.h"
#include "shell/frame.h"
#include "shell/shared_state.h"
#include "toolkit/screen_primitives.h"

void StartCommand() {
    MenuWait.IdleSeconds = 0;
    IdleGauge(0, MenuIdleLimitSeconds);
    ClearPromptRow();
}

void SettleAfterAnswer() { Pause(0.1, 0); }

CalendarDay Today() {
    std::string date = DateText();
    CalendarDay today;
    today.Month = static_cast<int>(RoundToWhole(NumericValue(date.substr(0, 2))));
    today.Day = static_cast<int>(RoundToWhole(NumericValue(date.substr(3, 2))));
    today.Year = static_cast<int>(RoundToWhole(NumericValue(date.substr(6))));
    return today;
}
