// Turns what the terminal sends into DOS keys, buffered for ReadKey.
#define NCURSES_WIDECHAR 1
#include "platform/terminal_input.h"

#include <curses.h>

#include <cstdlib>
#include <deque>
#include <string>
#include <utility>

#include "platform/keyboard.h"
#include "platform/terminal_keys.h"
#include "platform/terminal_paint.h"
#include "platform/terminal_shown.h"
#include "platform/terminal_state.h"

namespace {

void Buffer(std::string key) {
    if (!key.empty()) Terminal().Keys.push_back(std::move(key));
}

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
        Buffer(DosKeyOfKeypad(static_cast<char32_t>(character)));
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
        Buffer(Key::Escape);
    } else if (status == OK && (next == '[' || next == 'O')) {
        TakeUnknownSequence(next);
    } else if (status == OK && next == 27) {
        Buffer(Key::Escape);
        unget_wch(next);
    } else if (status == KEY_CODE_YES) {
        Buffer(Key::Escape);
        Buffer(DosKeyOfFunctionKey(static_cast<int>(next)));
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
            Buffer(DosKeyOfFunctionKey(static_cast<int>(character)));
        } else if (character == 27) {
            TakeEscape();
        } else {
            Buffer(DosKeyOfCharacter(static_cast<char32_t>(character)));
        }
    }
    // Typed at the notice of a terminal too small, keys would act on a screen
    // nobody sees; Ctrl-C still ends the program, as a signal.
    if (TerminalTooSmall()) DropBufferedKeys();
}

bool HaveBufferedKey() { return !Terminal().Keys.empty(); }

void DropBufferedKeys() { Terminal().Keys.clear(); }

std::string TakeBufferedKey() {
    std::deque<std::string>& keys = Terminal().Keys;
    if (keys.empty()) return {};
    std::string key = std::move(keys.front());
    keys.pop_front();
    return key;
}
