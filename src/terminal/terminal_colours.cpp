#include "terminal/terminal_colours.h"

int TerminalColourOfDos(int colour) {
    static constexpr int Order[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    return Order[colour & 7];
}

bool ColoursRefused(const char* value) { return value != nullptr && value[0] != '\0'; }

TerminalLook LookOfDosColours(int foreground, int background, int colours, int pairs) {
    TerminalLook look;
    look.Blink = (foreground & 16) != 0;
    bool bright = (foreground & 8) != 0;
    int base = TerminalColourOfDos(foreground);
    int back = TerminalColourOfDos(background);
    if (colours < 8) {
        look.Foreground = look.Background = -1;
        look.Bold = bright;
        look.Reverse = (background & 7) != 0;
        return look;
    }
    // Pairs are numbered from 1, so that no cell relies on what the terminal's
    // own colours (pair 0) happen to be.
    int per_background = colours >= 16 ? 16 : 8;
    look.Foreground = colours >= 16 && bright ? base + 8 : base;
    look.Background = back;
    look.Bold = colours < 16 && bright;
    look.Pair = 1 + back * per_background + look.Foreground;
    // A terminal of 8 colours and 64 pairs lacks one pair: grey on grey, which
    // the program never draws, falls back to the terminal's own colours.
    if (look.Pair >= pairs) look.Pair = 0;
    return look;
}
