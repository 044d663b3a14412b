// Turns what the terminal sends into DOS keys, buffered for ReadKey.
#define NCURSES_WIDECHAR 1
#include "terminal/terminal_input.h"

#include <curses.h>

#include <cstdlib>
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "platform/keyboard.h"
#include "terminal/terminal_keys.h"
#include "terminal/terminal_paint.h"
#include "terminal/terminal_shown.h"
#include "terminal/terminal_state.h"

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

// A key curses decoded; resizeterm queues KEY_RESIZE after a resize that has
// already been taken in.
void TakeCursesKey(int code) {
    if (code == KEY_RESIZE) {
        RepaintTerminalFully();
        return;
    }
    Buffer(DosKeyOfFunctionKey(code));
}

// ESC and a character after it that are no sequence: two keys typed at once.
void TakeEscapeAndKey(wint_t character) {
    Buffer(Key::Escape);
    Buffer(DosKeyOfCharacter(static_cast<char32_t>(character)));
}

// The parameters and intermediates of a CSI up to its final byte. A byte that
// cannot stand there ends the sequence and is read as a key of its own.
void TakeControlSequence(wint_t character) {
    for (int bytes = 0; bytes < 32; ++bytes) {
        if (character >= 0x40 && character <= 0x7E) return;  // the final byte
        if (character < 0x20 || character > 0x3F) {
            unget_wch(character);
            return;
        }
        if (wget_wch(stdscr, &character) != OK) return;
    }
}

// The rest of an escape sequence that ncurses did not know. A terminal sends a
// sequence whole, within the escape delay ncurses has already waited, so an
// introducer with nothing after it was typed: Esc, then that key.
void TakeUnknownSequence(wint_t introducer) {
    wint_t character = 0;
    int status = wget_wch(stdscr, &character);
    if (status == ERR) {
        TakeEscapeAndKey(introducer);
        return;
    }
    if (status == KEY_CODE_YES) {
        TakeEscapeAndKey(introducer);
        TakeCursesKey(static_cast<int>(character));
        return;
    }
    if (introducer == 'O') {
        // SS3 and one byte: a keypad key in application mode, or a key DOS lacked.
        Buffer(DosKeyOfKeypad(static_cast<char32_t>(character)));
    } else if (introducer == '[') {
        if (character < 0x20 || character > 0x7E) {
            TakeEscapeAndKey(introducer);
            unget_wch(character);
            return;
        }
        TakeControlSequence(character);
    } else {
        // Another start the terminal description names, of a key ncurses could
        // not match: dropped, as a key the PC keyboard lacked; what came after
        // it is read on its own.
        unget_wch(character);
    }
}

bool BeginsKeySequence(wint_t character) {
    return character < 0x80 && Terminal().EscapeIntroducers.find(static_cast<char>(character)) != std::string::npos;
}

// Esc arrived; ncurses has already waited its short escape delay for more. What
// decides is the shape of what follows, not how soon it came: over SSH or in a
// paste an Esc and the next key arrive together, and no key of the program is
// an Alt key.
void TakeEscape() {
    wint_t next = 0;
    int status = wget_wch(stdscr, &next);
    if (status == ERR) {
        Buffer(Key::Escape);
    } else if (status == KEY_CODE_YES) {
        Buffer(Key::Escape);
        TakeCursesKey(static_cast<int>(next));
    } else if (next == 27) {
        Buffer(Key::Escape);
        unget_wch(next);
    } else if (BeginsKeySequence(next)) {
        TakeUnknownSequence(next);
    } else {
        TakeEscapeAndKey(next);
    }
}

}  // namespace

void LearnKeySequences() {
    std::vector<std::string> bound;
    // Past KEY_MAX lie the codes of the description's extended keys (kUP5, ...).
    for (int code = KEY_MIN; code <= KEY_MAX + 512; ++code) {
        for (int count = 0;; ++count) {
            char* sequence = keybound(code, count);
            if (!sequence) break;
            bound.emplace_back(sequence);
            std::free(sequence);
        }
    }
    Terminal().EscapeIntroducers = EscapeIntroducers(bound);
}

void ReadTerminalInput() {
    for (;;) {
        wint_t character = 0;
        int status = wget_wch(stdscr, &character);
        if (status == ERR) break;
        if (status == KEY_CODE_YES) {
            TakeCursesKey(static_cast<int>(character));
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
