// How a DOS cell colour looks on a terminal of 16, 8 or no colours.
#pragma once

struct TerminalLook {
    int Foreground = 7;  // terminal colour number (curses order), -1 without colours
    int Background = 0;
    bool Bold = false;   // stands in for a bright foreground on 8 colours
    bool Blink = false;
    bool Reverse = false;  // stands in for a background without colours
    int Pair = 0;        // curses colour pair; 0 = the terminal's own colours
};

// DOS order (black, blue, green, cyan, red, magenta, brown, grey) to the
// terminal's (black, red, green, yellow, blue, magenta, cyan, white).
int TerminalColourOfDos(int colour);

// NO_COLOR set to anything but empty (https://no-color.org) asks for the look
// of a terminal without colours, whatever the terminal has; `value` is its
// value, null when it is not set.
bool ColoursRefused(const char* value);

// `foreground` 0-31 (16 and up blink), `background` 0-7; `colours` and `pairs`
// as the terminal reports them (COLORS, COLOR_PAIRS).
TerminalLook LookOfDosColours(int foreground, int background, int colours, int pairs);
