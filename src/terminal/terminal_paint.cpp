// Paints the screen model onto the terminal: every cell a glyph, DOS colours
// in the terminal's terms, on a shorter terminal the rows it has room for, and
// a notice instead when the terminal is too small.
#define NCURSES_WIDECHAR 1
#include "terminal/terminal_paint.h"

#include <curses.h>
#include <term.h>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <atomic>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <string>
#include <vector>

#include "doortext/codepage437.h"
#include "platform/text_screen.h"
#include "terminal/terminal_colours.h"
#include "terminal/terminal_shown.h"
#include "terminal/terminal_signals.h"
#include "terminal/terminal_size.h"
#include "terminal/terminal_state.h"

namespace {

// A frame is far smaller than this; under a tighter file size limit (ulimit -f)
// the memory file could refuse one, and frames go to the terminal as they come.
constexpr rlim_t LargestFrame = 16 << 20;

// Prepares the two descriptors a captured frame needs. If a step fails, Memory stays closed,
// BeginFrame returns false and painting writes straight to the terminal. Once Memory is open, a
// further call changes nothing.
void StartFrameCapture() {
    FrameCapture& frame = Terminal().Frame;
    if (frame.Memory.IsOpen()) return;
    struct rlimit limit {};
    if (getrlimit(RLIMIT_FSIZE, &limit) != 0 || (limit.rlim_cur != RLIM_INFINITY && limit.rlim_cur < LargestFrame))
        return;
    OwnedDescriptor memory(memfd_create("bvconfig-frame", MFD_CLOEXEC));
    if (!memory.IsOpen()) return;
    // This copy is the way back to the terminal once standard output is redirected. The 3 keeps it
    // clear of the standard descriptors. Memory is set only after it opens, so an open Memory
    // means that both can be used.
    frame.TerminalOutput.Reset(fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 3));
    if (frame.TerminalOutput.IsOpen()) frame.Memory = std::move(memory);
}

// Puts the memory file in place of standard output. EndFrame may follow only when this returned
// true.
bool BeginFrame() {
    const FrameCapture& frame = Terminal().Frame;
    return frame.Memory.IsOpen() && dup2(frame.Memory.Get(), STDOUT_FILENO) == STDOUT_FILENO;
}

void EndFrame() {
    FrameCapture& frame = Terminal().Frame;
    dup2(frame.TerminalOutput.Get(), STDOUT_FILENO);
    // Standard output shared its offset with Memory, so the offset now is the number of bytes the
    // frame wrote.
    off_t size = lseek(frame.Memory.Get(), 0, SEEK_CUR);
    if (size <= 0) return;
    frame.Bytes.resize(static_cast<size_t>(size));
    ssize_t got = pread(frame.Memory.Get(), frame.Bytes.data(), frame.Bytes.size(), 0);
    // Emptied and rewound for the next frame: without the rewind its bytes would start at the old
    // offset, after a gap of zeros.
    [[maybe_unused]] int emptied = ftruncate(frame.Memory.Get(), 0);
    lseek(frame.Memory.Get(), 0, SEEK_SET);
    // The terminal may take only part of a frame: when it takes 4096 of 5000 bytes, the next write
    // offers the remaining 904.
    for (size_t at = 0; got > 0 && at < static_cast<size_t>(got);) {
        ssize_t n = write(STDOUT_FILENO, frame.Bytes.data() + at, static_cast<size_t>(got) - at);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;  // a terminal that is gone takes nothing more
        at += static_cast<size_t>(n);
    }
}

// The locale's bytes for a code point when it has them, one column wide.
std::string EncodedGlyph(wchar_t point) {
    // Turns away control characters (-1), zero-width ones (0) and double-width ones (2), which
    // would shift the cells after them.
    if (wcwidth(point) != 1) return {};
    char bytes[MB_LEN_MAX];
    std::mbstate_t state{};
    size_t length = std::wcrtomb(bytes, point, &state);
    if (length == static_cast<size_t>(-1)) return {};
    return std::string(bytes, length);
}

// Fills both glyph tables from one choice, so that PrintFinalScreen shows the same character for a
// code as the live screen. The result depends on the locale in force at the call.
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

// The masks keep the colours inside Looks (32 by 8), and the zero after the glyph ends the string
// that setcchar reads.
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
    // werase fills with the window's background, so the blank has to be set first.
    wbkgrndset(stdscr, &blank);
    werase(stdscr);
}

void SetCursorShown(bool shown) {
    Painter& paint = Terminal().Paint;
    // CursorShown starts at -1, which equals neither 0 nor 1, so the first call goes through;
    // later ones reach curs_set only on a change.
    if (paint.CursorShown == static_cast<int>(shown)) return;
    paint.CursorShown = shown;
    curs_set(shown ? 1 : 0);
}

// In the middle of the terminal, its lines fitted to it.
void PaintNotice() {
    Painter& paint = Terminal().Paint;
    // The notice already stands at this size. RepaintTerminalFully clears ShowingNotice to get
    // past this check.
    if (paint.ShowingNotice && paint.NoticeRows == LINES && paint.NoticeColumns == COLS) return;
    paint.ShowingNotice = true;
    paint.NoticeRows = LINES;
    paint.NoticeColumns = COLS;
    paint.FullPaint = true;
    std::vector<std::string> notice = SizeNoticeLines(COLS, LINES);
    EraseInModelColours();
    // Two lines on 10 rows start at row 4; a line of 30 characters in 50 columns starts at column
    // 10.
    int top = (LINES - static_cast<int>(notice.size())) / 2;
    for (size_t i = 0; i < notice.size(); ++i)
        mvwaddnstr(stdscr, top + static_cast<int>(i), (COLS - static_cast<int>(notice[i].size())) / 2,
                   notice[i].c_str(), COLS);
    SetCursorShown(false);
    wnoutrefresh(stdscr);
    doupdate();
}

// Rewrites the rows that differ from Painted. Painted is laid out by terminal row, not model row,
// so when the window over the model moves, a row is compared with what stood in that place before
// and is rewritten if it differs.
void PaintModel(const TextScreen& s) {
    Painter& paint = Terminal().Paint;
    std::vector<int> shown = VisibleModelRowsNow();
    int rows = static_cast<int>(shown.size());
    size_t cells = static_cast<size_t>(rows * s.Columns);
    // A change in the number of visible rows makes the record useless: 24 rows of 80 columns are
    // 1920 cells, 20 rows are 1600.
    if (paint.Painted.size() != cells) paint.FullPaint = true;
    if (!paint.FullPaint && s.Revision == paint.PaintedRevision) return;
    if (paint.FullPaint) {
        EraseInModelColours();
        paint.Painted.assign(cells, ScreenCell{});
    }
    std::vector<cchar_t> row_cells(static_cast<size_t>(s.Columns));
    // Stays -1 when the cursor's model row is not among those shown; the cursor is then hidden
    // instead of standing on a wrong row.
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
    // Comes after the rows, since writing them moves the curses cursor. The model counts from 1,
    // curses from 0.
    if (cursor_row > 0) wmove(stdscr, cursor_row - 1, s.CursorColumn - 1);
    SetCursorShown(s.CursorVisible && cursor_row > 0);
    wnoutrefresh(stdscr);
    doupdate();
    paint.PaintedRevision = s.Revision;
    paint.FullPaint = false;
}

// tputs takes a plain function with no context, so the target string is reached through
// FinalScreenText, which must be set beforehand.
int AppendToFinalScreen(int byte) {
    *Terminal().FinalScreenText += static_cast<char>(byte);
    return byte;
}

void RingPendingBell() {
    // Read and cleared in one step: several requests before a paint give one beep, and one that
    // comes later waits for the next paint.
    if (Terminal().BellWanted.exchange(false)) beep();
}

}  // namespace

void StartPainting() {
    Painter& paint = Terminal().Paint;
    StartFrameCapture();
    ChooseGlyphs();
    // COLORS and COLOR_PAIRS are set by start_color, so they are read after it. Without colour
    // both counts stay 0.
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
    // Asks standard output, so this must not run between BeginFrame and EndFrame, when that is a
    // file without a window size. A size of 0 is ignored.
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0)
        resizeterm(size.ws_row, size.ws_col);
    RepaintTerminalFully();
}

// The terminal may have cut or moved what it showed: draw it all afresh.
void RepaintTerminalFully() {
    Painter& paint = Terminal().Paint;
    // Makes the next doupdate clear the terminal and send the whole screen instead of only the
    // differences.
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
    // Rung before EndFrame, so that a captured bell goes out together with the frame.
    RingPendingBell();
    if (captured) EndFrame();
}

void RequestBell() {
    // Set before the wake-up, so that the woken thread finds the request.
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
    // tigetstr gives -1 for a name that is no string capability and null for one the terminal
    // lacks; both become null, which put skips.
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
            // Compared by content, since different DOS colours can have the same look; a run of
            // equal looks sends its sequences once.
            if (last == nullptr || last->Foreground != look.Foreground || last->Background != look.Background ||
                last->Bold != look.Bold || last->Blink != look.Blink || last->Reverse != look.Reverse) {
                // The reset drops colours as well as attributes, so it has to come before the new
                // look is built up.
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
        // Before the newline, so that the last cell's look does not run on into the next row.
        put(reset);
        out += '\n';
    }
    // The string is local to this function, so the shared pointer must not outlive it.
    Terminal().FinalScreenText = nullptr;
    std::fwrite(out.data(), 1, out.size(), stdout);
    std::fflush(stdout);
}
