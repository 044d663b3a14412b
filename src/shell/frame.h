// The screen frame every screen keeps to (header with date and idle gauge on
// row 1, rules on rows 2, 4 and ScreenRows - 1), the menu key wait with its
// idle time-out, and the program's exit.
#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "shell/console.h"
#include "toolkit/title_lettering.h"

// The frame's rows above the work area (header, rule, menu bar, rule) and below
// it (rule, status row, title line): a terminal shorter than the screen shows
// them all the same.
inline constexpr int FrameTopRows = 4;
inline constexpr int FrameBottomRows = 3;

// A menu that has waited this long for a key ends the program (WaitMenuKey).
inline constexpr int MenuIdleLimitSeconds = 120;

// The frame drawn afresh in the line colours (the main-menu preparation applies
// the setting defaults first).
void DrawFrame(Console& console);
// Colours[index] of DoorSettings as a console colour.
int LineColour(const Console& console, int index);
// The four line colours of DoorSettings, for the title lettering.
TitleLineColours SettingLineColours(const Console& console);
// Clears rows 5 to ScreenRows - 2 only; cursor to row 3, column 1.
void ClearWorkArea(const Console& console);
// Blanks row 3, where menus and prompts stand; the cursor stays at its column 1.
void ClearPromptRow(const Console& console);
// A full-width fading rule in the line colours, on a row of its own.
void FrameRule(Console& console);
// The gauge between the brackets at columns 71 and 80 of row 1.
void IdleGauge(const Console& console, double done, double total);
// Waits for one key, counting idle seconds; the key comes back in upper case.
void WaitMenuKey(Console& console, std::string& key);
// The same, with a poll of the screen's files at the start, after each second
// counted and whenever a change in the door directory wakes the wait. What a
// poll draws is no key: the idle seconds go on counting.
using MenuWaitPoll = std::function<void()>;
void WaitMenuKey(Console& console, std::string& key, const MenuWaitPoll& poll);
void IdleTick(Console& console);
// "EXIT" or "INACT"; never returns.
[[noreturn]] void ExitProgram(const Console& console, std::string_view reason);

enum class DateForm { Short, Long };
// A date MM-DD-YYYY (empty: today) at the cursor: Dec.21.1995 or December 21, 1995.
void ShowDate(const Console& console, std::string_view date, DateForm form);

// ScreenRows as the terminal shows it now: the last row of the scrolling area
// that can be seen, fewer when the terminal was made shorter than at start.
// A screen that pages by rows pages by this, so no row it prints goes unseen.
int LastScreenRowThatFits(const Console& console);
