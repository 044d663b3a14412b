// The terminal backend: keys, waits, clocks and tones of the real machine, and
// RunOnTerminal, which sets the terminal up and puts it back on every way out.
#define NCURSES_WIDECHAR 1
#include "terminal/terminal.h"

#include <curses.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <exception>
#include <string>

#include "platform/backend.h"
#include "platform/change_watch.h"
#include "platform/program_end.h"
#include "platform/speaker.h"
#include "platform/system_clock.h"
#include "platform/text_screen.h"
#include "terminal/terminal_input.h"
#include "terminal/terminal_key_poll.h"
#include "terminal/terminal_paint.h"
#include "terminal/terminal_shown.h"
#include "terminal/terminal_signals.h"
#include "terminal/terminal_size.h"
#include "terminal/terminal_state.h"
#include "terminal/tone_devices.h"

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
        double pause = ChangeWatchPause();
        bool paused = pause > 0 && pause < wait;
        if (paused) wait = pause;
        int timeout = static_cast<int>(std::ceil(wait * 1000));
        // Unused places get -1, which poll passes over.
        pollfd waits[3] = {{STDIN_FILENO, POLLIN, 0}, {WakeDescriptor(), POLLIN, 0}, {ChangeWatchDescriptor(), POLLIN, 0}};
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
            DrainChangeWatch();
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

void PlayQueuedTone(double frequency, double seconds) { PlayToneOnDevice(frequency, seconds, RequestBell); }

void TerminalSoundTone(double frequency, double seconds, bool background) {
    if (background) {
        QueueTone(PlayQueuedTone, frequency, seconds);
    } else {
        DrainTones();  // tones keep their order
        PlayToneOnDevice(frequency, seconds, RingBellNow);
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

ProgramEnd RunProgram(void (*program)()) {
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

}  // namespace

int RunOnTerminal(void (*program)(), PinnedRows kept) {
    TerminalTimes& times = Terminal().Times;
    Terminal().Pinned = kept;
    // Only the character set: numbers in the door files never take a locale's decimal comma.
    std::setlocale(LC_CTYPE, "");
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
        std::fputs("bvconfig: needs a terminal on standard input and output\n", stderr);
        return 1;
    }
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
    times.Start = MonotonicSeconds();
    // Start-up counts as a step: it shows itself once it has run for a frame.
    times.NextBusyPaint = times.Start + BusyPaintInterval;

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
    AttachBackend(backend);

    ProgramEnd end = RunProgram(program);

    // No tone outlives the program; one ended by a signal does not wait for them.
    if (end.Signal) MuteTones();
    DrainTones();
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
