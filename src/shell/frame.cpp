/*
 * Draws the fixed frame around the screens, waits for menu keys and ends the program. DrawFrame
 * clears and draws it all; ClearWorkArea, ClearPromptRow and IdleGauge later change parts of it.
 * WaitMenuKey alternates between reading a key and IdleTick, which watches the clock text, fills
 * the gauge and leaves through ExitProgram at the limit. The idle count and the last clock text
 * are in Shared.MenuWait and so outlive a single wait.
 */
#include "shell/frame.h"

#include <algorithm>

#include "door/automessage_date.h"
#include "platform/change_watch.h"
#include "platform/clock.h"
#include "platform/keyboard.h"
#include "platform/numeric_value.h"
#include "platform/program_end.h"
#include "platform/terminal_size.h"
#include "platform/text_screen.h"
#include "shell/shared_settings.h"
#include "shell/shared_state.h"
#include "toolkit/screen_primitives.h"

namespace {

// The header's first piece is 49 columns: name, version and this banner of 36.
constexpr const char* HeaderBanner = " - The Brivelle Door Sysop Console -";

void HeaderDivider() {
    std::string rule(1, Glyph::Rule);
    SetForeground(LineColour(3));
    PrintText(" " + rule);
    SetForeground(LineColour(4));
    PrintText(rule);
    SetForeground(LineColour(3));
    PrintText(rule + " ");
}

std::string MonthName(int month) {
    if (month < 1 || month > 12) return {};
    return Shared.MonthNames[static_cast<size_t>(month)];
}

}  // namespace

int LineColour(int index) { return ColourNumber(Shared.DoorSettings.Colours[static_cast<size_t>(index)]); }

TitleLineColours SettingLineColours() { return {0, LineColour(1), LineColour(2), LineColour(3), LineColour(4)}; }

void DrawFrame() {
    SetScrollBand(1, Shared.ScreenRows);
    ClearBand();
    ColourText(Shared.ProgramName + " v" + Shared.ProgramVersion + HeaderBanner, 15, 15, 7, 8, 0);
    HeaderDivider();
    ShowDate("", DateForm::Short);
    HeaderDivider();
    // The pieces take 49, 5, 11, 5 and 10 columns, 80 in all: the brackets fall on columns 71 and
    // 80, and the rule that follows starts on row 2 without a Locate.
    ColourText("[" + std::string(8, Glyph::Block) + "]", 15, 15, LineColour(3), 8, 1);
    FrameRule();
    Locate(4, 1);
    FrameRule();
    Locate(Shared.ScreenRows - 1, 1);
    FrameRule();
}

void ClearWorkArea() {
    // The band is narrowed only so that ClearBand leaves the frame alone, then widened again.
    // SetScrollBand homes the cursor, so Locate comes last.
    SetScrollBand(5, Shared.ScreenRows - 2);
    ClearBand();
    SetScrollBand(1, Shared.ScreenRows);
    Locate(3, 1);
}

void ClearPromptRow() {
    Locate(3, 1);
    ClearToColumn(RightEdge());
}

void FrameRule() { FadeRule(LineColour(1), LineColour(2), LineColour(3), LineColour(4), Shared.RuleWidth); }

void IdleGauge(double done, double total) {
    int row = CursorRow();
    int column = CursorColumn();
    Locate(1, 72);
    ProgressBar(done, total, 8, LineColour(1), LineColour(2), 8, 0);
    Locate(row, column);
}

void WaitMenuKey(std::string& key) { WaitMenuKey(key, nullptr); }

void WaitMenuKey(std::string& key, MenuWaitLook look) {
    key.clear();
    Shared.MenuWait.IdleSeconds = 0;
    if (look) {
        // The watch starts before the first look; the other order would leave a gap between them
        // in which a change could pass unnoticed.
        StartChangeWatch();
        look();
    }
    for (;;) {
        key = ReadKey();
        IdleTick();
        if (!key.empty()) break;
        AwaitEvent();
        // The wait ended on a key, the next second or a change in the directory.
        if (look) look();
    }
    if (look) SetChangeWatchActive(false);
    key = UpperCase(key);
}

void IdleTick() {
    std::string clock = TimeText();
    MenuWaitState& wait = Shared.MenuWait;
    // A second counts when the clock text changes, however often the loop comes by. LastClock is
    // kept between waits, so a new wait does not count an already counted second again.
    if (clock == wait.LastClock) return;
    wait.LastClock = clock;
    ++wait.IdleSeconds;
    if (wait.IdleSeconds % 2 == 0 || wait.IdleSeconds == 1) IdleGauge(wait.IdleSeconds, MenuIdleLimitSeconds);
    if (wait.IdleSeconds >= MenuIdleLimitSeconds) ExitProgram("INACT");
}

void ExitProgram(std::string_view reason) {
    std::string message = UpperCase(std::string(reason)) == "INACT"
                              ? "Inactive Timeout."
                              : "Exiting " + Shared.ProgramName + " v" + Shared.ProgramVersion;
    Locate(Shared.ScreenRows, 1);
    ShowCursor(false);
    ShowStatus(message, 28, 0);
    ClearToColumn(RightEdge());
    Pause(1, 1);
    SetColours(7, 0);
    EndProgram(0);
}

void ShowDate(std::string_view date_text, DateForm form) {
    std::string date = date_text.empty() ? DateText() : std::string(date_text);
    const DateTextParts digits = CutDateText(date);
    int month = static_cast<int>(RoundToWhole(SingleValue(NumericValue(digits.Month))));
    float day = SingleValue(NumericValue(digits.Day));
    // The month and day numbers are taken before this step, since a zero turned into the letter O
    // is no longer a digit: 12-01-1995 shows as Dec.O1.1995.
    ReplaceText(date, '0', "O");
    const DateTextParts shown = CutDateText(date);
    const std::string day_part(shown.Day), year_part(shown.Year);
    std::string name = MonthName(month);
    if (form == DateForm::Short) {
        ColourText(name.substr(0, 3) + "." + day_part + "." + year_part, 15, 15, 7, 7, 0);
        return;
    }
    PrintText(name + " " + NumberText(day) + ", " + year_part);
    ClearToColumn(RightEdge());
    PrintLineEnd();
}

// With ScreenRows at 24, a terminal of 25 rows gives 24 and one of 20 rows gives 19.
int ShownScreenRowsLast() { return std::min(Shared.ScreenRows, ShownScreenRows() - 1); }
