// Turns what the terminal sends into DOS keys, buffered for ReadKey.
#define NCURSES_WIDECHAR 1
#include <curses.h>

#include <cstdlib>
#include <deque>
#include <string>

#include "platform/keyboard.h"
#include "platform/terminal_internal.h"
#include "platform/terminal_keys.h"

namespace {

std::deque<std::string> Keys;

// A keypad key is its character whatever the terminal description names it
// (xterm's ka1 is keypad 7, kpADD its +); other keys by their curses code.
std::string DosKeyOfFunctionKey(int code) {
    if (char* bound = keybound(code, 0)) {
        std::string key = DosKeyOfKeypadSequence(bound);
        std::free(bound);
        if (!key.empty()) return key;
    }
    return DosKeyOfCursesKey(code);
}

// The rest of an escape sequence that ncurses did not know: after SS3 one byte,
// a keypad key in application mode or a key DOS lacked; after CSI its parameters
// and intermediates up to the final byte.
void TakeUnknownSequence(wint_t introducer) {
    wint_t character = 0;
    if (introducer == 'O') {
        if (wget_wch(stdscr, &character) != OK) return;
        std::string key = DosKeyOfKeypad(static_cast<char32_t>(character));
        if (!key.empty()) Keys.push_back(key);
        return;
    }
    for (int bytes = 0; bytes < 32; ++bytes) {
        if (wget_wch(stdscr, &character) != OK) return;
        if (character >= 0x40 && character <= 0x7E) return;  // the final byte
        if (character < 0x20 || character > 0x3F) return;    // not part of a sequence after all
    }
}

// Esc arrived; ncurses has already waited its short escape delay for more.
void TakeEscape() {
    wint_t next = 0;
    int status = wget_wch(stdscr, &next);
    if (status == ERR) {
        Keys.push_back(Key::Escape);
    } else if (status == OK && (next == '[' || next == 'O')) {
        TakeUnknownSequence(next);
    } else if (status == OK && next == 27) {
        Keys.push_back(Key::Escape);
        unget_wch(next);
    } else if (status == KEY_CODE_YES) {
        Keys.push_back(Key::Escape);
        std::string key = DosKeyOfFunctionKey(static_cast<int>(next));
        if (!key.empty()) Keys.push_back(key);
    }
    // Otherwise Alt with a character: a key the program does not know.
}

}  // namespace

void ReadTerminalInput() {
    for (;;) {
        wint_t character = 0;
        int status = wget_wch(stdscr, &character);
        if (status == ERR) break;
        if (status == KEY_CODE_YES) {
            // resizeterm queues this after a resize that has already been taken in.
            if (character == KEY_RESIZE) {
                RepaintTerminalFully();
                continue;
            }
            std::string key = DosKeyOfFunctionKey(static_cast<int>(character));
            if (!key.empty()) Keys.push_back(key);
        } else if (character == 27) {
            TakeEscape();
        } else {
            std::string key = DosKeyOfCharacter(static_cast<char32_t>(character));
            if (!key.empty()) Keys.push_back(key);
        }
    }
    // Typed at the notice of a terminal too small, keys would act on a screen
    // nobody sees; Ctrl-C still ends the program, as a signal.
    if (TerminalTooSmall()) DropBufferedKeys();
}

bool HaveBufferedKey() { return !Keys.empty(); }

void DropBufferedKeys() { Keys.clear(); }

std::string TakeBufferedKey() {
    if (Keys.empty()) return {};
    std::string key = Keys.front();
    Keys.pop_front();
    return key;
}
