/*
 * Draws the frame and header that the screens share, and runs the menu key wait whose idle count
 * can end the program. DrawFrame lays out the whole screen; ClearWorkArea and ClearPromptRow then
 * blank only parts inside its rules. The key wait loops over ReadKey, IdleTick and AwaitEvent, and
 * IdleTick keeps its count in console.MenuWait and leaves through ExitProgram at the limit. Line
 * colours are looked up in DoorSettings at each draw, so the settings must be in place first.
 */
#include "shell/frame.h"

#include <algorithm>
#include <optional>

#include "door/automessage_date.h"
#include "door/number_text.h"
#include "doortext/numeric_value.h"
#include "platform/change_watch.h"
#include "platform/clock.h"
#include "platform/keyboard.h"
#include "platform/program_end.h"
#include "platform/text_screen.h"
#include "toolkit/screen_primitives.h"

namespace {

// The header's first piece is 49 columns: name, version and this banner of 36.
constexpr const char* HeaderBanner = " - The Brivelle Door Sysop Console -";

void HeaderDivider(const Console& console) {
    std::string rule(1, Glyph::Rule);
    SetForeground(LineColour(console, 3));
    PrintText(" " + rule);
    SetForeground(LineColour(console, 4));
    PrintText(rule);
    SetForeground(LineColour(console, 3));
    PrintText(rule + " ");
}

std::string MonthName(const Console& console, int month) {
    // A month out of range gives an empty name instead of a subscript outside the table.
    if (month < 1 || month > 12) return {};
    return console.MonthNames[static_cast<size_t>(month)];
}

}  // namespace

int LineColour(const Console& console, int index) {
    return ColourNumber(console.DoorSettings.Colours[static_cast<size_t>(index)]);
}

TitleLineColours SettingLineColours(const Console& console) {
    // The leading 0 fills place 0, so that places 1 to 4 match the indexes given to LineColour.
    return {0, LineColour(console, 1), LineColour(console, 2), LineColour(console, 3), LineColour(console, 4)};
}

void DrawFrame(Console& console) {
    SetScrollBand(1, console.ScreenRows);
    ClearBand();
    ColourText(console.ProgramName + " v" + console.ProgramVersion + HeaderBanner, 15, 15, 7, 8, 0);
    HeaderDivider(console);
    ShowDate(console, "", DateForm::Short);
    HeaderDivider(console);
    // The opening bracket lands on column 71: 49 columns of banner, 5 of divider, 11 of date
    // (Dec.21.1995) and 5 of divider come before it. IdleGauge counts on this and fills the eight
    // cells from column 72.
    ColourText("[" + std::string(8, Glyph::Block) + "]", 15, 15, LineColour(console, 3), 8, 1);
    FrameRule(console);
    Locate(4, 1);
    FrameRule(console);
    Locate(console.ScreenRows - 1, 1);
    FrameRule(console);
}

void ClearWorkArea(const Console& console) {
    SetScrollBand(5, console.ScreenRows - 2);
    ClearBand();
    // Back to the full screen, or later band operations would stay confined to the work area.
    SetScrollBand(1, console.ScreenRows);
    Locate(3, 1);
}

void ClearPromptRow(const Console& console) {
    Locate(3, 1);
    ClearToColumn(RightEdge(console));
}

void FrameRule(Console& console) {
    FadeRule(console.Random, LineColour(console, 1), LineColour(console, 2), LineColour(console, 3), LineColour(console, 4),
             console.RuleWidth);
}

void IdleGauge(const Console& console, double done, double total) {
    int row = CursorRow();
    int column = CursorColumn();
    Locate(1, 72);
    ProgressBar(done, total, 8, LineColour(console, 1), LineColour(console, 2), 8, 0);
    Locate(row, column);
}

void WaitMenuKey(Console& console, std::string& key) { WaitMenuKey(console, key, nullptr); }

void WaitMenuKey(Console& console, std::string& key, const MenuWaitPoll& poll) {
    key.clear();
    // LastClock is kept, so a second already counted by the previous wait is not counted again.
    console.MenuWait.IdleSeconds = 0;
    std::optional<ChangeWatchOffered> offered;
    if (poll) {
        offered.emplace(console.Watch);
        poll();
    }
    for (;;) {
        key = ReadKey();
        IdleTick(console);
        if (!key.empty()) break;
        AwaitEvent();
        // The wait ended on a key, the next second or a change in the directory.
        if (poll) poll();
    }
    key = UpperCase(key);
}

void IdleTick(Console& console) {
    std::string clock = TimeText();
    MenuWaitState& wait = console.MenuWait;
    if (clock == wait.LastClock) return;
    wait.LastClock = clock;
    ++wait.IdleSeconds;
    // Drawn at 1, 2, 4 and so on up to 120; the draw at 1 replaces what an earlier wait left in
    // the gauge.
    if (wait.IdleSeconds % 2 == 0 || wait.IdleSeconds == 1) IdleGauge(console, wait.IdleSeconds, MenuIdleLimitSeconds);
    if (wait.IdleSeconds >= MenuIdleLimitSeconds) ExitProgram(console, "INACT");
}

void ExitProgram(const Console& console, std::string_view reason) {
    std::string message = UpperCase(std::string(reason)) == "INACT"
                              ? "Inactive Timeout."
                              : "Exiting " + console.ProgramName + " v" + console.ProgramVersion;
    Locate(console.ScreenRows, 1);
    ShowCursor(false);
    ShowStatus(message, 28, 0);
    ClearToColumn(RightEdge(console));
    Pause(1, 1);
    SetColours(7, 0);
    EndProgram(0);
}

void ShowDate(const Console& console, std::string_view date_text, DateForm form) {
    std::string date = date_text.empty() ? DateText() : std::string(date_text);
    const DateTextParts digits = SplitDateText(date);
    int month = static_cast<int>(RoundToWhole(SingleValue(NumericValue(digits.Month))));
    float day = SingleValue(NumericValue(digits.Day));
    // Month and day are read as numbers before this, while the zeros are still digits. The text is
    // then split again for display: 12-10-1995 shows as Dec.1O.1995 in the short form, while the
    // long form prints the day from its number.
    ReplaceText(date, '0', "O");
    const DateTextParts shown = SplitDateText(date);
    const std::string day_part(shown.Day), year_part(shown.Year);
    std::string name = MonthName(console, month);
    if (form == DateForm::Short) {
        ColourText(name.substr(0, 3) + "." + day_part + "." + year_part, 15, 15, 7, 7, 0);
        return;
    }
    PrintText(name + " " + NumberText(day) + ", " + year_part);
    ClearToColumn(RightEdge(console));
    PrintLineEnd();
}

// One row is kept for the title line: with ScreenRows at 24, room for 25 rows gives 24 and room
// for 20 gives 19.
int LastScreenRowThatFits(const Console& console) { return std::min(console.ScreenRows, ScreenRowsThatFit() - 1); }
