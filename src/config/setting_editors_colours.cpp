// The six colours: four line colours on a screen that pictures a frame rule,
// then the two chat colours; the frame is redrawn in them at the end.
#include <initializer_list>
#include <string>
#include <string_view>

#include "config/setting_editors.h"
#include "config/setting_editors_common.h"
#include "platform/text_screen.h"
#include "shell/frame.h"
#include "shell/console_settings.h"
#include "toolkit/screen_primitives.h"

namespace {

constexpr char DownArrow = '\x19';
constexpr char UpArrow = '\x18';

void PrintAt(int column, std::string_view utf8) {
    Locate(CursorRow(), column);
    PrintText(Utf8HelpToCp437(utf8));
}

void ArrowsAt(std::initializer_list<int> columns, char arrow) {
    for (int column : columns) {
        Locate(CursorRow(), column);
        PrintGlyph(static_cast<unsigned char>(arrow));
    }
    PrintLineEnd();
}

void ValidColourLines() {
    PrintHelpLines({"These settings will allow you to change the color of the lines displayed on"});
    PrintText("Brivelle and BVConfig.  Valid colors: ");
    for (int colour = 1; colour <= 15; ++colour) {
        SetForeground(colour);
        PrintText(" " + std::to_string(colour));
    }
    PrintLineEnd();
}

// A frame rule in the default colours, with its parts named above and below.
void RulePicture() {
    SetForeground(15);
    PrintAt(11, "Endpoint ┐");
    PrintAt(22, "┌ Mix Color #1 ┬──────┬─────┐");
    PrintAt(52, "┌ Endpoint");
    PrintLineEnd();
    ArrowsAt({20, 22, 37, 44, 50, 52}, DownArrow);

    const struct {
        int Length;
        int Colour;
    } runs[] = {{1, 15}, {1, 11}, {1, 9}, {9, 1}, {7, 9}, {3, 1}, {4, 9}, {3, 1}, {2, 9}, {1, 11}, {1, 15}};
    Locate(CursorRow(), 20);
    for (const auto& run : runs) {
        SetForeground(run.Colour);
        PrintText(std::string(static_cast<size_t>(run.Length), Glyph::Rule));
    }
    PrintLineEnd();

    SetForeground(15);
    ArrowsAt({21, 24, 40, 47, 51}, UpArrow);
    PrintAt(8, "Sub Endpoint ┘");
    PrintAt(24, "└ Mix Color #2 ─┴──────┘");
    PrintAt(51, "└ Sub Endpoint");
    PrintLineEnd();
}

void Presets() {
    const struct {
        const char* Left;
        const char* Right;
    } rows[] = {
        {"Aqua Colors (Default): 15, 11, 9, 1 ", "Heatwave Colors: 15, 14, 12, 4"},
        {"Mono Colors: 15, 7, 8, 7", "Violent Colors: 13, 5, 8, 5"},
        {"Jungle Colors: 14, 10, 2, 6", "Green Dreams: 15, 10, 2, 8"},
        {"Space Alien Colors: 11, 13, 2, 12", "Quick Colors: 15, 11, 9, 9"},
    };
    SetForeground(7);
    for (const auto& row : rows) {
        PrintText(row.Left);
        PrintAt(40, row.Right);
        PrintLineEnd();
    }
}

bool AskColour(Console& console, int index, std::string_view prompt) {
    return AskSetting(console, Setting("C" + std::to_string(index)), prompt);
}

// Both screens and their six prompts; Esc at one leaves that colour and those
// after it as they were.
void AskColours(Console& console) {
    ClearWorkArea(console);
    Locate(5, 1);
    SetForeground(7);
    ValidColourLines();
    SetForeground(7);
    PrintHelpLines({"You can have  faster drawing rates by keeping the mixed colors", "colors the same.", ""});
    RulePicture();
    PrintLineEnd();
    Presets();
    if (!AskColour(console, 1, "[Line Colors] Color of Endpoints")) return;
    if (!AskColour(console, 2, "[Line Colors] Color of SubEndpoints")) return;
    if (!AskColour(console, 3, "[Line Colors] Mixed Color 1 of 2")) return;
    if (!AskColour(console, 4, "[Line Colors] Mixed Color 2 of 2")) return;

    ClearWorkArea(console);
    Locate(5, 1);
    SetForeground(7);
    // No colour is set again here: the defaults line keeps the last number's 15.
    ValidColourLines();
    PrintHelpLines({"", "Default Colors: 15, 11"});
    if (!AskColour(console, 5, "[Chat Colors] Local Text Color")) return;
    AskColour(console, 6, "[Chat Colors] Remote Text Color");
}

}  // namespace

void ColourEditor(Console& console) {
    AskColours(console);
    // Back through the main-menu preparation: the frame in the new colours.
    ApplySettingDefaults(console);
    DrawFrame(console);
}
