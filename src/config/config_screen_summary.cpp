/*
 * Paints the settings as labelled rows by letting the cursor run: DrawConfigSummary places it
 * once, and line ends and frame rules carry it down, so the order of the calls is the layout.
 * Small helpers turn stored values into shown text: rounded minutes and hours, font names, a macro
 * count. The settings are read and not changed.
 */
#include "config/config_screen_summary.h"

#include <string_view>

#include "door/number_text.h"
#include "door/settings_table.h"
#include "doortext/numeric_value.h"
#include "platform/text_screen.h"
#include "shell/frame.h"
#include "toolkit/menu_bar.h"
#include "toolkit/screen_primitives.h"

namespace {

void Label(const Console& console, std::string_view text) { MenuBar(text, LineColour(console, 2), 0); }

void PrintInColour(int colour, std::string_view text) {
    SetForeground(colour);
    PrintText(text);
}

void PrintAt(int column, std::string_view text) {
    Locate(CursorRow(), column);
    PrintText(text);
}

// Rounded to hundredths before the split, so 3599 seconds read 1.00 hour and
// never a fraction of 1.00 beside an unchanged whole part.
std::string TwoPlaces(float value, long long& whole) {
    // For 300 seconds the hours are 0.0833, so hundredths is 8, the whole part 0 and the cents 8,
    // padded to "08" to read 0.08 and not 0.8.
    long long hundredths = RoundToWhole(value * 100.0f);  // float arithmetic, as every stored value
    whole = hundredths / 100;
    int cents = static_cast<int>(hundredths % 100);
    std::string fraction = std::to_string(cents);
    if (cents < 10) fraction.insert(0, "0");
    return NumberText(static_cast<float>(whole)) + "." + fraction;
}

// A value other than 0, 1 or 2 gives no name, so the row then shows the number alone.
std::string FontName(float font) {
    if (font == 0) return "[Bold-Italic Raster]";
    if (font == 1) return "-> eLiTe <-";
    if (font == 2) return "=Enhanced BLOCK=";
    return {};
}

int UsedMacros(const DoorSettingsRecord& s) {
    int used = 0;
    // Slot 0 is passed over: the macros counted are numbered 1 to 9.
    for (int k = 1; k <= 9; ++k)
        if (!s.MacroKeys[static_cast<size_t>(k)].empty()) ++used;
    return used;
}

// Each row's captions are printed first and the numbers then laid into the gaps. The last
// caption's number goes first, because the cursor already stands behind it; the others need their
// column, which must move with the caption text. Hence the order 4, 1, 2, 3 and then 6, 5.
void ColourLines(const Console& console, const DoorSettingsRecord& s) {
    const auto& colours = s.Colours;
    Label(console, "[C]olors:");
    SetForeground(15);
    ColourText(" [Line Colors] Endpoints:     SubEnpoints:     Mix 1:     Mix 2:", 15, 15, 7, 7, 0);
    SetForeground(11);
    PrintText(NumberText(colours[4]));
    PrintAt(35, NumberText(colours[1]));
    PrintAt(52, NumberText(colours[2]));
    PrintAt(63, NumberText(colours[3]));
    PrintLineEnd();
    SetForeground(15);
    ColourText("          [Chat Colors] Local:     Remote:", 15, 15, 7, 7, 0);
    SetForeground(11);
    PrintText(NumberText(colours[6]));
    PrintAt(31, NumberText(colours[5]));
}

}  // namespace

std::string ShownNumber(float value) { return (value < 0 ? "" : " ") + NumberText(value) + " "; }

std::string TimeLimitConversion(float limit) {
    long long whole_minutes = 0;
    long long whole_hours = 0;
    std::string minutes = TwoPlaces(limit / 60, whole_minutes);
    std::string hours = TwoPlaces(limit / 3600, whole_hours);
    // The caller prints the opening bracket. The plural goes by the whole part alone: 5400 seconds
    // read "1.50 Hour", 7200 read "2.00 Hours".
    return minutes + " Minutes)(" + hours + " Hour" + (whole_hours > 1 ? "s" : "") + ")";
}

void DrawConfigSummary(Console& console) {
    const DoorSettingsRecord& s = console.DoorSettings;
    Locate(5, 1);
    Label(console, "Minimum [A]ccess Level to Post:");
    // Labels before a number end without a blank, since ShownNumber brings its own; labels before
    // a text carry one.
    PrintInColour(11, ShownNumber(s.MinimumAccessLevel));
    PrintLineEnd();
    FrameRule(console);

    ColourLines(console, s);
    FrameRule(console);

    Label(console, "Startup Screen [D]elay:");
    PrintInColour(11, ShownNumber(s.StartupDelay));
    PrintInColour(15, "seconds.");
    PrintLineEnd();
    FrameRule(console);

    Label(console, "Chat [E]ntrance Message: ");
    // The text in use is shown, so an empty setting appears as the door's own message. The cut at
    // 55 and the label's 25 characters come to 80.
    PrintInColour(11, TextInUse(RequiredSetting("SY"), s).substr(0, 55));
    PrintLineEnd();
    FrameRule(console);

    Label(console, "Title [F]ont:");
    PrintInColour(11, ShownNumber(s.TitleFont));
    PrintInColour(15, FontName(s.TitleFont));
    PrintLineEnd();
    FrameRule(console);

    Label(console, "Macro [K]eys:");
    PrintInColour(11, ShownNumber(static_cast<float>(UsedMacros(s))));
    PrintInColour(15, "of the 9 Custom Macros are used.");
    PrintLineEnd();
    FrameRule(console);

    Label(console, "[M]aximum Time Limit:");
    PrintInColour(11, ShownNumber(s.MaximumTimeLimit));
    PrintInColour(15, "seconds.");
    PrintInColour(7, " (" + TimeLimitConversion(s.MaximumTimeLimit));
    PrintLineEnd();
    FrameRule(console);

    Label(console, "[T]opic: ");
    PrintInColour(11, s.TopicSentence.empty() ? "None." : s.TopicSentence);
    PrintLineEnd();
    FrameRule(console);

    Label(console, "A[u]to Command Line: ");
    // Cut at 59 for the same sum of 80, as this label has 21 characters.
    PrintInColour(11, s.AutoCommandLine.empty() ? "None." : s.AutoCommandLine.substr(0, 59));
}
