// The terminal backend: keys, waits, clocks and tones of the real machine, and
// RunOnTerminal, which sets the terminal up and puts it back on every way out.
#define NCURSES_WIDECHAR 1
#include "terminal/terminal.h"

#include <curses.h>
#include <term.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <clocale>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <cwchar>
#include <deque>
#include <exception>
#include <string>
#include <utility>
#include <vector>

#include "doortext/codepage437.h"
#include "platform/backend.h"
#include "platform/platform_owner.h"
#include "platform/change_watch.h"
#include "platform/keyboard.h"
#include "platform/owned_descriptor.h"
#include "platform/program_end.h"
#include "platform/speaker.h"
#include "platform/system_clock.h"
#include "platform/text_screen.h"
#include "terminal/terminal_colours.h"
#include "terminal/terminal_key_poll.h"
#include "terminal/terminal_keys.h"
#include "terminal/terminal_size.h"
#include "terminal/tone_devices.h"

// The terminal backend's state in one record, reached through Terminal().
struct screen;  // ncurses' SCREEN

// The readings of the monotonic clock that pace painting and looks at the terminal.
struct TerminalTimes {
    double Start = 0;
    double NextBusyPaint = 0;
    double NextInputPoll = 0;
    int CallsSinceClock = 0;
    int PollCalls = InputPollCallsAtFirst;  // calls between two readings of the clock
    double CallsClock = -1;                 // the last of those readings; -1: none since a wait
};

// How the model's cells look on this terminal, and what of the model it shows.
struct Painter {
    wchar_t Glyph[256] = {};
    std::string GlyphBytes[256];  // the same in the locale's encoding, for the final screen
    int Colours = 0;
    int Pairs = 0;
    TerminalLook Looks[32][8];
    std::vector<ScreenCell> Painted;  // what the terminal shows of the model
    std::uint64_t PaintedRevision = 0;
    bool FullPaint = true;
    bool ShowingNotice = false;
    int NoticeRows = 0;
    int NoticeColumns = 0;
    int CursorShown = -1;
};

// One write() per painted frame: ncurses hands a frame to the terminal in many
// small writes (one at every cursor move), each a packet of its own over SSH.
// While a frame is painted its output goes to a file in memory, and from there
// to the terminal at once. Without the memory file frames go out as they come.
struct FrameCapture {
    OwnedDescriptor Memory;          // where the frame is gathered
    OwnedDescriptor TerminalOutput;  // the terminal, while standard output is the memory file
    std::vector<char> Bytes;
};

inline constexpr int EndSignalCount = 4;  // SIGINT, SIGTERM, SIGHUP, SIGQUIT

// What the signal handlers write: all they reach, each an atomic that needs no
// lock, so safe in a handler and between threads (the lock wait's watcher
// thread looks for the end, and repaints after a resize). The program's only
// mutable globals here: a handler is given no argument to reach a record by.
struct TerminalSignalFlags {
    std::atomic<int> EndSignal{0};
    std::atomic<bool> Resized{false};
    std::atomic<int> WakeWrite{-1};  // the wake pipe's write end while the handlers are installed
};
static_assert(std::atomic<int>::is_always_lock_free && std::atomic<bool>::is_always_lock_free);

// The wake pipe and the handlers the terminal's replaced.
struct TerminalSignals {
    OwnedDescriptor WakeRead, WakeWrite;  // the wake pipe's ends
    struct sigaction Previous[EndSignalCount] = {};
    bool Installed[EndSignalCount] = {};
    struct sigaction PreviousResize = {};
};

struct TerminalState {
    screen* Curses = nullptr;  // while RunOnTerminal runs
    PinnedRows Pinned;             // the frame's rows a shorter terminal still shows
    TerminalTimes Times;
    std::deque<std::string> Keys;  // decoded DOS keys not yet read
    std::string EscapeIntroducers;  // the bytes after ESC that begin a key sequence
    Painter Paint;
    FrameCapture Frame;
    std::atomic<bool> BellWanted{false};  // set by the tone thread, rung at the next paint
    std::string* FinalScreenText = nullptr;  // where tputs puts the final screen
    TerminalSignals Signals;
    SpeakerState Speaker;  // last: its tone thread, which rings through the rest, ends first
};

// The terminal's state, owned by RunOnTerminal and reached through the backend it attached.
TerminalState& Terminal();

namespace {

TerminalSignalFlags SignalFlags;

}  // namespace

TerminalState& Terminal() { return *static_cast<TerminalState*>(Backend().State); }

// What the terminal shows of the model at its size now.
bool TerminalTooSmall();               // below the least size: the notice shows, keys are dropped
std::vector<int> VisibleModelRowsNow();  // the model row on each terminal row
int ModelRowsThatFit();               // rows of the model the terminal has room for

bool TerminalTooSmall() { return TerminalSizeTooSmall(COLS, LINES); }

std::vector<int> VisibleModelRowsNow() {
    const TextScreen& s = Screen();
    return VisibleModelRows(s.Rows, LINES, Terminal().Pinned, s.CursorRow);
}

int ModelRowsThatFit() { return std::min(LINES, Screen().Rows); }

// The terminal's signals. The handlers only
// note the signal and write to a pipe that the waits poll; the program acts on
// it at its next key read, wait or busy call.
void InstallTerminalSignals();
void RestoreTerminalSignals();
int PendingEndSignal();         // SIGINT, SIGTERM, SIGHUP or SIGQUIT once one came, else 0
void NoteEndSignal(int signal); // the terminal hung up: act as on SIGHUP
bool TakeResize();              // true once after each SIGWINCH
int WakeDescriptor();           // readable after any signal or wake-up
void DrainWakes();
void WakeMainThread();          // async-signal-safe and thread-safe

namespace {

constexpr int EndSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
static_assert(sizeof EndSignals / sizeof EndSignals[0] == EndSignalCount);

void Wake() {
    int saved = errno;
    const int wake = SignalFlags.WakeWrite.load();
    if (wake >= 0) {
        char byte = 1;
        // A full pipe already wakes the waits; losing this byte loses nothing.
        [[maybe_unused]] ssize_t written = write(wake, &byte, 1);
    }
    errno = saved;
}

void OnEndSignal(int signal) {
    int none = 0;
    SignalFlags.EndSignal.compare_exchange_strong(none, signal);
    Wake();
}

void OnResize(int) {
    SignalFlags.Resized.store(true);
    Wake();
}

}  // namespace

// Installed before ncurses starts, which then leaves these signals to us.
void InstallTerminalSignals() {
    TerminalSignals& s = Terminal().Signals;
    int ends[2];
    if (!s.WakeRead.IsOpen() && pipe2(ends, O_NONBLOCK | O_CLOEXEC) == 0) {
        s.WakeRead.Reset(ends[0]);
        s.WakeWrite.Reset(ends[1]);
    }
    SignalFlags.EndSignal.store(0);
    SignalFlags.Resized.store(false);
    SignalFlags.WakeWrite.store(s.WakeWrite.Get());
    struct sigaction action = {};
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;  // file reads and writes go on undisturbed
    action.sa_handler = OnEndSignal;
    for (int i = 0; i < EndSignalCount; ++i) {
        sigaction(EndSignals[i], nullptr, &s.Previous[i]);
        // A signal ignored by whoever started us (nohup, a background job) stays ignored.
        s.Installed[i] = s.Previous[i].sa_handler != SIG_IGN;
        if (s.Installed[i]) sigaction(EndSignals[i], &action, nullptr);
    }
    action.sa_handler = OnResize;
    sigaction(SIGWINCH, &action, &s.PreviousResize);
}

void RestoreTerminalSignals() {
    TerminalSignals& s = Terminal().Signals;
    for (int i = 0; i < EndSignalCount; ++i)
        if (s.Installed[i]) sigaction(EndSignals[i], &s.Previous[i], nullptr);
    sigaction(SIGWINCH, &s.PreviousResize, nullptr);
    SignalFlags.WakeWrite.store(-1);  // the pipe closes with its owner
}

int PendingEndSignal() { return SignalFlags.EndSignal.load(); }

void NoteEndSignal(int signal) {
    int none = 0;
    SignalFlags.EndSignal.compare_exchange_strong(none, signal);
}

// Read and cleared in one step: a resize that comes between the two is not lost.
bool TakeResize() { return SignalFlags.Resized.exchange(false); }

int WakeDescriptor() { return Terminal().Signals.WakeRead.Get(); }

void DrainWakes() {
    const int wake = Terminal().Signals.WakeRead.Get();
    char bytes[64];
    while (wake >= 0 && read(wake, bytes, sizeof bytes) > 0) {
    }
}

void WakeMainThread() { Wake(); }

// Paints the screen model onto the terminal: every cell a glyph, DOS colours
// in the terminal's terms, on a shorter terminal the rows it has room for, and
// a notice instead when the terminal is too small.
void StartPainting();           // after newterm: colours and glyphs
void NoteTerminalResized();     // re-reads the size; the next paint is full
void RepaintTerminalFully();    // ncurses took a new size itself (KEY_RESIZE)
void PaintTerminal();           // only when the model or the size changed
void RequestBell();             // thread-safe: rung at the next paint
void RingBellNow();             // main thread only
void PrintFinalScreen();        // after endwin, on the normal screen

namespace {

// A frame is far smaller than this; under a tighter file size limit (ulimit -f)
// the memory file could refuse one, and frames go to the terminal as they come.
constexpr rlim_t LargestFrame = 16 << 20;

void StartFrameCapture() {
    FrameCapture& frame = Terminal().Frame;
    if (frame.Memory.IsOpen()) return;
    struct rlimit limit {};
    if (getrlimit(RLIMIT_FSIZE, &limit) != 0 || (limit.rlim_cur != RLIM_INFINITY && limit.rlim_cur < LargestFrame))
        return;
    OwnedDescriptor memory(memfd_create("bvconfig-frame", MFD_CLOEXEC));
    if (!memory.IsOpen()) return;
    frame.TerminalOutput.Reset(fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 3));
    if (frame.TerminalOutput.IsOpen()) frame.Memory = std::move(memory);
}

bool BeginFrame() {
    const FrameCapture& frame = Terminal().Frame;
    return frame.Memory.IsOpen() && dup2(frame.Memory.Get(), STDOUT_FILENO) == STDOUT_FILENO;
}

void EndFrame() {
    FrameCapture& frame = Terminal().Frame;
    dup2(frame.TerminalOutput.Get(), STDOUT_FILENO);
    off_t size = lseek(frame.Memory.Get(), 0, SEEK_CUR);
    if (size <= 0) return;
    frame.Bytes.resize(static_cast<size_t>(size));
    ssize_t got = pread(frame.Memory.Get(), frame.Bytes.data(), frame.Bytes.size(), 0);
    [[maybe_unused]] int emptied = ftruncate(frame.Memory.Get(), 0);
    lseek(frame.Memory.Get(), 0, SEEK_SET);
    for (size_t at = 0; got > 0 && at < static_cast<size_t>(got);) {
        ssize_t n = write(STDOUT_FILENO, frame.Bytes.data() + at, static_cast<size_t>(got) - at);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;  // a terminal that is gone takes nothing more
        at += static_cast<size_t>(n);
    }
}

// The locale's bytes for a code point when it has them, one column wide.
std::string EncodedGlyph(wchar_t point) {
    if (wcwidth(point) != 1) return {};
    char bytes[MB_LEN_MAX];
    std::mbstate_t state{};
    size_t length = std::wcrtomb(bytes, point, &state);
    if (length == static_cast<size_t>(-1)) return {};
    return std::string(bytes, length);
}

void ChooseGlyphs() {
    Painter& paint = Terminal().Paint;
    for (int code = 0; code < 256; ++code) {
        wchar_t point = static_cast<wchar_t>(Cp437ToCodePoint(static_cast<unsigned char>(code)));
        std::string bytes = EncodedGlyph(point);
        if (bytes.empty()) {
            point = static_cast<wchar_t>(Cp437StandIn(static_cast<unsigned char>(code)));
            bytes = std::string(1, static_cast<char>(point));
        }
        paint.Glyph[code] = point;
        paint.GlyphBytes[code] = bytes;
    }
}

attr_t AttributesOf(const TerminalLook& look) {
    return (look.Bold ? A_BOLD : 0) | (look.Blink ? A_BLINK : 0) | (look.Reverse ? A_REVERSE : 0);
}

cchar_t TerminalCell(const ScreenCell& cell) {
    const Painter& paint = Terminal().Paint;
    const TerminalLook& look = paint.Looks[cell.Foreground & 31][cell.Background & 7];
    wchar_t text[2] = {paint.Glyph[cell.Glyph], 0};
    cchar_t out;
    setcchar(&out, text, AttributesOf(look), static_cast<short>(look.Pair), nullptr);
    return out;
}

// Blanks outside the model, and the notice, in grey on black like the model's own.
void EraseInModelColours() {
    cchar_t blank = TerminalCell(ScreenCell{});
    wbkgrndset(stdscr, &blank);
    werase(stdscr);
}

void SetCursorShown(bool shown) {
    Painter& paint = Terminal().Paint;
    if (paint.CursorShown == static_cast<int>(shown)) return;
    paint.CursorShown = shown;
    curs_set(shown ? 1 : 0);
}

// In the middle of the terminal, its lines fitted to it.
void PaintNotice() {
    Painter& paint = Terminal().Paint;
    if (paint.ShowingNotice && paint.NoticeRows == LINES && paint.NoticeColumns == COLS) return;
    paint.ShowingNotice = true;
    paint.NoticeRows = LINES;
    paint.NoticeColumns = COLS;
    paint.FullPaint = true;
    std::vector<std::string> notice = SizeNoticeLines(COLS, LINES);
    EraseInModelColours();
    int top = (LINES - static_cast<int>(notice.size())) / 2;
    for (size_t i = 0; i < notice.size(); ++i)
        mvwaddnstr(stdscr, top + static_cast<int>(i), (COLS - static_cast<int>(notice[i].size())) / 2,
                   notice[i].c_str(), COLS);
    SetCursorShown(false);
    wnoutrefresh(stdscr);
    doupdate();
}

void PaintModel(const TextScreen& s) {
    Painter& paint = Terminal().Paint;
    std::vector<int> shown = VisibleModelRowsNow();
    int rows = static_cast<int>(shown.size());
    size_t cells = static_cast<size_t>(rows * s.Columns);
    if (paint.Painted.size() != cells) paint.FullPaint = true;
    if (!paint.FullPaint && s.Revision == paint.PaintedRevision) return;
    if (paint.FullPaint) {
        EraseInModelColours();
        paint.Painted.assign(cells, ScreenCell{});
    }
    std::vector<cchar_t> row_cells(static_cast<size_t>(s.Columns));
    int cursor_row = -1;
    for (int row = 1; row <= rows; ++row) {
        int model_row = shown[static_cast<size_t>(row - 1)];
        if (model_row == s.CursorRow) cursor_row = row;
        ScreenCell* painted = &paint.Painted[static_cast<size_t>((row - 1) * s.Columns)];
        bool changed = paint.FullPaint;
        for (int column = 1; column <= s.Columns && !changed; ++column)
            changed = !(CellAt(model_row, column) == painted[column - 1]);
        if (!changed) continue;
        for (int column = 1; column <= s.Columns; ++column) {
            painted[column - 1] = CellAt(model_row, column);
            row_cells[static_cast<size_t>(column - 1)] = TerminalCell(painted[column - 1]);
        }
        // Written as cells, never as a string: no byte is a control code here.
        mvwadd_wchnstr(stdscr, row - 1, 0, row_cells.data(), s.Columns);
    }
    if (cursor_row > 0) wmove(stdscr, cursor_row - 1, s.CursorColumn - 1);
    SetCursorShown(s.CursorVisible && cursor_row > 0);
    wnoutrefresh(stdscr);
    doupdate();
    paint.PaintedRevision = s.Revision;
    paint.FullPaint = false;
}

int AppendToFinalScreen(int byte) {
    *Terminal().FinalScreenText += static_cast<char>(byte);
    return byte;
}

void RingPendingBell() {
    if (Terminal().BellWanted.exchange(false)) beep();
}

}  // namespace

void StartPainting() {
    Painter& paint = Terminal().Paint;
    StartFrameCapture();
    ChooseGlyphs();
    if (!ColoursRefused(std::getenv("NO_COLOR")) && has_colors() && start_color() == OK) {
        paint.Colours = COLORS;
        paint.Pairs = COLOR_PAIRS;
    }
    for (int foreground = 0; foreground < 32; ++foreground)
        for (int background = 0; background < 8; ++background) {
            TerminalLook look = LookOfDosColours(foreground, background, paint.Colours, paint.Pairs);
            paint.Looks[foreground][background] = look;
            if (look.Pair > 0) init_pair(static_cast<short>(look.Pair), static_cast<short>(look.Foreground),
                                         static_cast<short>(look.Background));
        }
    paint.FullPaint = true;
}

void NoteTerminalResized() {
    struct winsize size = {};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0)
        resizeterm(size.ws_row, size.ws_col);
    RepaintTerminalFully();
}

// The terminal may have cut or moved what it showed: draw it all afresh.
void RepaintTerminalFully() {
    Painter& paint = Terminal().Paint;
    clearok(curscr, TRUE);
    paint.FullPaint = true;
    paint.ShowingNotice = false;
}

void PaintTerminal() {
    Painter& paint = Terminal().Paint;
    const TextScreen& s = Screen();
    const bool captured = BeginFrame();
    if (TerminalTooSmall()) {
        PaintNotice();
    } else {
        if (paint.ShowingNotice) {
            paint.ShowingNotice = false;
            paint.FullPaint = true;
        }
        PaintModel(s);
    }
    RingPendingBell();
    if (captured) EndFrame();
}

void RequestBell() {
    Terminal().BellWanted = true;
    WakeMainThread();
}

void RingBellNow() {
    Terminal().BellWanted = false;
    beep();
}

// After endwin: the final model once more on the normal screen, so that it stays
// in view above the shell prompt.
void PrintFinalScreen() {
    const Painter& paint = Terminal().Paint;
    const TextScreen& s = Screen();
    int width = s.Columns;
    struct winsize size = {};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0 && size.ws_col < width) width = size.ws_col;
    auto capability = [](const char* name) -> const char* {
        char* text = tigetstr(name);
        return text == reinterpret_cast<char*>(-1) ? nullptr : text;
    };
    const char* reset = capability("sgr0");
    const char* foreground = capability("setaf");
    const char* background = capability("setab");
    const char* bold = capability("bold");
    const char* blink = capability("blink");
    const char* reverse = capability("rev");
    std::string out;
    Terminal().FinalScreenText = &out;
    // tputs carries out the padding ("$<2>") that some terminal descriptions ask for.
    auto put = [](const char* text) {
        if (text) tputs(text, 1, AppendToFinalScreen);
    };
    // A shorter terminal gets the rows it showed, not the model's top rows scrolled away.
    for (int row : VisibleModelRowsNow()) {
        const TerminalLook* last = nullptr;
        for (int column = 1; column <= width; ++column) {
            const ScreenCell& cell = CellAt(row, column);
            const TerminalLook& look = paint.Looks[cell.Foreground & 31][cell.Background & 7];
            if (last == nullptr || last->Foreground != look.Foreground || last->Background != look.Background ||
                last->Bold != look.Bold || last->Blink != look.Blink || last->Reverse != look.Reverse) {
                put(reset);
                if (look.Bold) put(bold);
                if (look.Blink) put(blink);
                if (look.Reverse) put(reverse);
                if (foreground && look.Foreground >= 0) put(tiparm(foreground, look.Foreground));
                if (background && look.Background >= 0) put(tiparm(background, look.Background));
                last = &look;
            }
            out += paint.GlyphBytes[cell.Glyph];
        }
        put(reset);
        out += '\n';
    }
    Terminal().FinalScreenText = nullptr;
    std::fwrite(out.data(), 1, out.size(), stdout);
    std::fflush(stdout);
}

// Turns what the terminal sends into DOS keys, buffered for ReadKey.
void LearnKeySequences();       // what may follow ESC in a key of this terminal
void ReadTerminalInput();       // takes in whatever the terminal has sent; drops it while too small
bool HaveBufferedKey();
std::string TakeBufferedKey();
void DropBufferedKeys();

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

namespace {

// Busy paints at most this often.
constexpr double BusyPaintInterval = 1.0 / 30;

[[noreturn]] void EndBySignal(int signal) { throw ProgramEnd{128 + signal, {}, signal}; }

// A new size is taken in before anything is read or painted; keys typed
// ahead of it are not acted on once the terminal is too small.
void TakeNewSize() {
    if (!TakeResize()) return;
    NoteTerminalResized();
    if (TerminalTooSmall()) DropBufferedKeys();
}

void ActOnSignals() {
    if (int signal = PendingEndSignal()) EndBySignal(signal);
    TakeNewSize();
}

bool HungUp(short events) { return (events & (POLLHUP | POLLERR | POLLNVAL)) != 0; }

// Takes in what the terminal has sent, without waiting.
void PollInput() {
    TakeNewSize();
    pollfd input = {STDIN_FILENO, POLLIN, 0};
    if (poll(&input, 1, 0) <= 0) return;
    if (HungUp(input.revents)) {
        NoteEndSignal(SIGHUP);
    } else if (input.revents & POLLIN) {
        ReadTerminalInput();
    }
}

// The viewer asks for a key after every line of a run, millions of times a
// second: only every PollCalls-th call reads the clock (as many as come in a
// poll interval), and a look at the terminal comes at most every
// InputPollInterval. True when it looked.
bool PollInputWhenDue() {
    TerminalTimes& times = Terminal().Times;
    if (++times.CallsSinceClock < times.PollCalls) return false;
    int calls = times.CallsSinceClock;
    times.CallsSinceClock = 0;
    double now = MonotonicSeconds();
    if (times.CallsClock >= 0) times.PollCalls = NextInputPollCalls(calls, now - times.CallsClock);
    times.CallsClock = now;
    if (now < times.NextInputPoll) return false;
    times.NextInputPoll = now + InputPollInterval;
    PollInput();
    return true;
}

std::string TerminalReadKey() {
    if (int signal = PendingEndSignal()) EndBySignal(signal);
    if (!HaveBufferedKey()) PollInputWhenDue();
    if (int signal = PendingEndSignal()) EndBySignal(signal);
    return TakeBufferedKey();
}

bool TerminalKeyPending() {
    if (int signal = PendingEndSignal()) EndBySignal(signal);
    if (HaveBufferedKey()) return true;
    return PollInputWhenDue() && HaveBufferedKey();
}

// The calls before the next one that reads the clock neither look at the
// terminal nor find a key, unless one is buffered or a signal came.
int TerminalSkipKeyPending(int wanted) {
    TerminalTimes& times = Terminal().Times;
    if (PendingEndSignal() || HaveBufferedKey()) return 0;
    int skipped = std::clamp(times.PollCalls - 1 - times.CallsSinceClock, 0, std::max(wanted, 0));
    times.CallsSinceClock += skipped;
    return skipped;
}

// Seconds until the time of day passes its next whole second.
double SecondsToNextWholeSecond() {
    timespec now = {};
    clock_gettime(CLOCK_REALTIME, &now);
    return 1.0 - static_cast<double>(now.tv_nsec) / 1e9;
}

void WaitForEvent(double deadline) {
    TerminalTimes& times = Terminal().Times;
    for (;;) {
        ActOnSignals();
        PaintTerminal();
        if (HaveBufferedKey()) return;
        PollInput();
        ActOnSignals();
        if (HaveBufferedKey()) return;
        double left = deadline - (MonotonicSeconds() - times.Start);  // deadlines are ElapsedSeconds() readings
        if (left <= 0) return;
        double wait = std::min(SecondsToNextWholeSecond() + 0.001, left);
        // Past the change watch's pause, the wait goes on with it offered again.
        ChangeWatch* watch = CurrentPlatform().Watch;
        double pause = watch ? ChangeWatchPause(*watch) : 0;
        bool paused = pause > 0 && pause < wait;
        if (paused) wait = pause;
        int timeout = static_cast<int>(std::ceil(wait * 1000));
        // Unused places get -1, which poll passes over.
        pollfd waits[3] = {{STDIN_FILENO, POLLIN, 0}, {WakeDescriptor(), POLLIN, 0}, {watch ? ChangeWatchDescriptor(*watch) : -1, POLLIN, 0}};
        int ready = poll(waits, 3, timeout);
        if (ready == 0 && paused) continue;
        if (ready == 0) return;  // the second changed or the deadline came
        if (ready < 0) {
            if (errno == EINTR) continue;
            return;
        }
        if (waits[1].revents) DrainWakes();
        if (waits[2].revents) {
            // A door file may have changed: the waiting screen looks now.
            DrainChangeWatch(*watch);
            return;
        }
        if (HungUp(waits[0].revents)) {
            NoteEndSignal(SIGHUP);
        } else if (waits[0].revents & POLLIN) {
            TakeNewSize();
            ReadTerminalInput();
        }
        // A key returns at the top, after painting; a resize or a bell waits on.
    }
}

void TerminalAwaitEvent(double deadline) {
    TerminalTimes& times = Terminal().Times;
    WaitForEvent(deadline);
    // The first key read after a wait looks as before; the pace of the calls is
    // found afresh, and the wait is not taken for slow calls.
    times.PollCalls = InputPollCallsAtFirst;
    times.CallsSinceClock = times.PollCalls;
    times.CallsClock = -1;
    // What the program draws next is painted whole at its next wait, unless it is busy for longer.
    times.NextBusyPaint = MonotonicSeconds() + BusyPaintInterval;
}

// Once a step has run for longer than a frame since the last wait or paint, what
// it has drawn so far is painted; then again at most once a frame.
void TerminalRefresh() {
    TerminalTimes& times = Terminal().Times;
    double now = MonotonicSeconds();
    if (now < times.NextBusyPaint) return;
    times.NextBusyPaint = now + BusyPaintInterval;
    TakeNewSize();
    PaintTerminal();
}

void TerminalBusy() {
    if (int signal = PendingEndSignal()) EndBySignal(signal);
    TerminalRefresh();
}

double TerminalElapsed() { return MonotonicSeconds() - Terminal().Times.Start; }

// The coarse clock is the fine one as of the last tick, read without the time
// stamp counter: a seventh of the cost. A tick is milliseconds long, so a
// product does for the division.
double TerminalRoughElapsed() {
    TerminalTimes& times = Terminal().Times;
    timespec now = {};
    if (clock_gettime(CLOCK_MONOTONIC_COARSE, &now) != 0) return TerminalElapsed();
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9 - times.Start;
}

void TerminalSoundTone(double frequency, double seconds, bool background) {
    SpeakerState& speaker = Terminal().Speaker;
    if (background) {
        // Played on the tone thread, which asks the main thread for the bell.
        QueueTone(speaker.Player, [&speaker](double f, double s) { PlayToneOnDevice(speaker.Device, f, s, RequestBell); },
                  frequency, seconds);
    } else {
        DrainTones(speaker.Player);  // tones keep their order
        PlayToneOnDevice(speaker.Device, frequency, seconds, RingBellNow);
    }
}

bool StartTerminal() {
    use_tioctl(TRUE);  // the size from the terminal, not from LINES and COLUMNS
    SCREEN* curses = newterm(nullptr, stdout, stdin);
    if (!curses) return false;
    set_term(curses);
    // Without cursor addressing (TERM=dumb) not one screen could be shown.
    const char* place_cursor = tigetstr("cup");
    if (place_cursor == nullptr || place_cursor == reinterpret_cast<char*>(-1)) {
        endwin();
        delscreen(curses);
        return false;
    }
    Terminal().Curses = curses;
    cbreak();  // signals keep working: Ctrl-C is SIGINT
    noecho();
    nonl();
    intrflush(stdscr, FALSE);
    keypad(stdscr, TRUE);
    nodelay(stdscr, TRUE);
    typeahead(-1);  // an update is never left half done because a key came in
    set_escdelay(25);
    LearnKeySequences();
    StartPainting();
    return true;
}

// The curses session StartTerminal began: the terminal left (endwin) and the
// screen freed when its owner goes, however RunOnTerminal is left.
class CursesSession {
public:
    CursesSession() = default;
    CursesSession(const CursesSession&) = delete;
    CursesSession& operator=(const CursesSession&) = delete;
    ~CursesSession() { End(); }
    // Back to the normal screen and modes; the session still prints the final screen.
    void Leave() {
        if (!Left && Terminal().Curses) endwin();
        Left = true;
    }
    void End() {
        Leave();
        if (Terminal().Curses) delscreen(Terminal().Curses);
        Terminal().Curses = nullptr;
    }

private:
    bool Left = false;
};

ProgramEnd RunProgram(const std::function<void()>& program) {
    try {
        program();
    } catch (const ProgramEnd& end) {
        return end;
    } catch (const std::exception& failure) {
        return ProgramEnd{1, std::string("bvconfig: ") + failure.what(), 0};
    } catch (...) {
        return ProgramEnd{1, "bvconfig: unexpected failure", 0};
    }
    return ProgramEnd{};
}

PlatformBackend TerminalBackend(TerminalState& state) {
    PlatformBackend backend;
    backend.ReadKey = TerminalReadKey;
    backend.KeyPending = TerminalKeyPending;
    backend.SkipKeyPending = TerminalSkipKeyPending;
    backend.AwaitEvent = TerminalAwaitEvent;
    backend.ElapsedSeconds = TerminalElapsed;
    backend.RoughElapsedSeconds = TerminalRoughElapsed;
    backend.ReadClock = SystemClockReading;
    backend.Busy = TerminalBusy;
    backend.Refresh = TerminalRefresh;
    backend.SoundTone = TerminalSoundTone;
    backend.RowsThatFit = ModelRowsThatFit;
    backend.EndPending = [] { return PendingEndSignal() != 0; };
    backend.State = &state;
    return backend;
}

}  // namespace

int RunOnTerminal(const std::function<void()>& program, PinnedRows pinned) {
    // Only the character set: numbers in the door files never take a locale's decimal comma.
    std::setlocale(LC_CTYPE, "");
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
        std::fputs("bvconfig: needs a terminal on standard input and output\n", stderr);
        return 1;
    }
    TerminalState state;
    state.Pinned = pinned;
    // The screen and the terminal's state are reached through it until the end.
    PlatformOwner platform(TerminalBackend(state));
    // Before ncurses starts, so that it leaves these signals to us.
    InstallTerminalSignals();
    if (!StartTerminal()) {
        RestoreTerminalSignals();
        const char* type = std::getenv("TERM");
        std::fprintf(stderr, "bvconfig: cannot use the terminal type \"%s\"\n", type ? type : "");
        return 1;
    }
    CursesSession session;
    ResetScreen(std::max(LINES, LeastTerminalRows));
    TerminalTimes& times = state.Times;
    times.Start = MonotonicSeconds();
    // Start-up counts as a step: it shows itself once it has run for a frame.
    times.NextBusyPaint = times.Start + BusyPaintInterval;

    ProgramEnd end = RunProgram(program);

    // No tone outlives the program; one ended by a signal does not wait for them.
    if (end.Signal) MuteTones(state.Speaker.Device);
    DrainTones(state.Speaker.Player);
    session.Leave();
    // A hung-up terminal has nobody left to read the last screen.
    if (end.Signal != SIGHUP) PrintFinalScreen();
    session.End();
    RestoreTerminalSignals();
    if (!end.Report.empty()) {
        std::fputs(end.Report.c_str(), stderr);
        if (end.Report.back() != '\n') std::fputc('\n', stderr);
        std::fflush(stderr);
    }
    if (end.Signal) {
        // Die of the same signal, so that whoever started us sees why; SIGQUIT
        // without a core dump, as the program was ended, not broken.
        rlimit no_core = {0, 0};
        setrlimit(RLIMIT_CORE, &no_core);
        prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
        std::signal(end.Signal, SIG_DFL);
        sigset_t only;
        sigemptyset(&only);
        sigaddset(&only, end.Signal);
        sigprocmask(SIG_UNBLOCK, &only, nullptr);
        std::raise(end.Signal);
    }
    return end.Status;
}
