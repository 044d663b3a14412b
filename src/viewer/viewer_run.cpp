#include "viewer/viewer_run.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

#include "platform/clock.h"
#include "platform/keyboard.h"
#include "viewer/text_viewer.h"
#include "viewer/viewer_held_lines.h"
#include "viewer/viewer_line.h"
#include "viewer/viewer_modes.h"
#include "viewer/viewer_reading.h"
#include "viewer/viewer_scan.h"

namespace {

// Often enough that every frame the terminal paints shows the lines of its moment.
constexpr double HeldLinesInterval = 0.01;

bool RunsOn(ViewMode mode) { return mode == ViewMode::Next || mode == ViewMode::End; }

// Reading the clock costs as much as several short lines: a run reads it only
// now and then (RunOnClockLines). Counts the line just taken and, when the clock
// is due, starts the count again.
bool ClockDue(int& since_clock, std::uint64_t consumed, std::uint64_t& consumed_at_clock) {
    if (++since_clock < RunOnClockLines && consumed - consumed_at_clock < RunOnClockBytes) return false;
    since_clock = 0;
    consumed_at_clock = consumed;
    return true;
}

// Between two lines of a Next or End run, when the clock is due: the held lines
// go out often enough for the terminal's frames, the status about once a second.
// The rough clock does: a tick late is still within a frame.
bool RunClockWants(double now) { return now >= Viewer.NextFlush || now - Viewer.LastRefresh >= 1; }

void OnRunClock(double now) {
    ViewerState& v = Viewer;
    if (now >= v.NextFlush) {
        FlushHeldLines();
        v.NextFlush = now + HeldLinesInterval;
    }
    if (now - v.LastRefresh >= 1) RefreshViewerStatus();
}

void OnRunClock() { OnRunClock(RoughElapsedSeconds()); }

void BetweenRunOnLines() {
    ViewerState& v = Viewer;
    v.RefreshArmed = true;
    if (ClockDue(v.LinesSinceClock, v.File.Consumed, v.ConsumedAtClock)) OnRunClock();
}

// One line's turn once it has been read and judged: in Normal and Auto it is
// shown and counted against the page, in Next and End it is held; then at most
// one key, then the page end. False when Esc ends the viewing.
bool FinishLine(const ShownLine& shown, bool held) {
    ViewerState& v = Viewer;
    if (shown.Found && v.Mode == ViewMode::Next) {
        v.Mode = ViewMode::Normal;
        v.ModeLabel.clear();
    }
    if (RunsOn(v.Mode)) {
        BetweenRunOnLines();
    } else {
        if (held) {
            FlushHeldLines();
        } else {
            PrintShownLine(shown);
        }
        RefreshViewerStatus();
        --v.PageLinesLeft;
    }
    if (!TakeModeKey()) return false;
    WaitAtPageEnd();
    return true;
}

// The lines of the buffer as it is now, marked once per read of it.
void MarkBuffer() {
    ViewerState& v = Viewer;
    LineScan& scan = v.Scan;
    if (scan.Generation == v.BufferGeneration) return;
    size_t words = (v.File.Buffer.size() + 63) / 64;
    scan.Stops.resize(words);
    scan.OddStarts.resize(words);
    scan.Ranks.resize(words + 1);
    bool odd = MarkLines(v.File.Buffer.data(), v.File.Start, v.File.End, scan.Stops.data(), scan.OddStarts.data(),
                         scan.Ranks.data());
    scan.Generation = v.BufferGeneration;
    scan.HitFrom = scan.HitAt = v.File.End;
    // With no line that may be blank, there is none to look for.
    scan.OddFrom = odd ? v.File.End : 0;
    scan.OddAt = v.File.End;
}

// The next occurrence of the keyword at or after `from` in the buffer, or End.
size_t NextHit(size_t from) {
    ViewerState& v = Viewer;
    LineScan& scan = v.Scan;
    if (scan.HitFrom <= from && scan.HitAt >= from) return scan.HitAt;
    const char* data = v.File.Buffer.data();
    const char* end = data + v.File.End;
    scan.HitFrom = from;
    scan.HitAt = static_cast<size_t>(FindKeyword(v.Search, data + from, end, data + v.File.Buffer.size()) - data);
    return scan.HitAt;
}

// The next start of a line that may be blank at or after `from`, or End.
size_t NextOddStart(size_t from) {
    ViewerState& v = Viewer;
    LineScan& scan = v.Scan;
    if (scan.OddFrom <= from && scan.OddAt >= from) return scan.OddAt;
    scan.OddFrom = from;
    scan.OddAt = FirstMark(scan.OddStarts.data(), from, v.File.End);
    return scan.OddAt;
}

// What a run changes at every line, kept in registers between the calls that
// look at the viewer's state (the platform's key poll never does).
struct RunCounts {
    size_t Start;
    std::uint64_t Consumed;
    std::int64_t Lines, Text, Blank, Pending;
    int SinceClock;
    std::uint64_t ConsumedAtClock;

    explicit RunCounts(const ViewerState& v)
        : Start(v.File.Start), Consumed(v.File.Consumed), Lines(v.LinesRead), Text(v.TextLines),
          Blank(v.BlankLines), Pending(v.Held.Pending), SinceClock(v.LinesSinceClock),
          ConsumedAtClock(v.ConsumedAtClock) {}
    void Store(ViewerState& v) const {
        v.File.Start = Start;
        v.File.Consumed = Consumed;
        v.LinesRead = Lines;
        v.TextLines = Text;
        v.BlankLines = Blank;
        v.Held.Pending = Pending;
        v.Held.PendingTo = Start;
        v.LinesSinceClock = SinceClock;
        v.ConsumedAtClock = ConsumedAtClock;
    }
};

// A Next or End run over the lines that lie whole in the read buffer, judged
// where they lie and held by their place alone (see HeldLines), each taking its
// turn as FinishLine takes it. The lines before the next one that needs a look
// of its own (at the clock, for a key, with the keyword, maybe blank) are taken
// all at once: each of them would only be counted. Returns when the run stops
// or pauses (false after Esc), and when the next line does not lie whole in the
// buffer.
bool RunThroughBuffer() {
    ViewerState& v = Viewer;
    LineReader& file = v.File;
    if (file.Descriptor < 0 || file.Start >= file.End) return true;
    MarkBuffer();
    if (v.Held.Pending > 0 && v.Held.PendingTo != file.Start) TakePendingLines();
    if (v.Held.Pending == 0) v.Held.PendingFrom = v.Held.PendingTo = file.Start;
    const char* data = file.Buffer.data();
    const size_t end = file.End;
    const std::uint64_t* stops = v.Scan.Stops.data();
    const std::uint32_t* ranks = v.Scan.Ranks.data();
    const size_t keyword = v.Search.Text.size();
    size_t hit = keyword == 0 ? end : NextHit(file.Start);
    size_t odd = NextOddStart(file.Start);
    RunCounts run(v);
    int unchecked = 0;
    for (;;) {
        const size_t start = run.Start;
        const int most = std::min(RunOnClockLines - run.SinceClock, unchecked + 1);
        // The line that reaches the clock's bytes ends a batch: its text stops before here.
        const std::uint64_t since_clock = run.Consumed - run.ConsumedAtClock;
        const size_t clock_bytes = start + (since_clock < RunOnClockBytes ? RunOnClockBytes - since_clock : 0);
        const size_t limit = std::min({hit, odd, end - 1, clock_bytes});  // a line end at end - 1 may be half a CR LF
        size_t last = 0;
        int lines = limit > start ? CountMarks(stops, ranks, start, limit, most, last) : 0;
        if (lines > 0) {
            const size_t after = last + LineEndLength(data + last);
            run.Lines += lines;
            run.Text += lines;
            run.Pending += lines;
            run.Consumed += after - start;
            run.Start = after;
            run.SinceClock += lines - 1;
            unchecked -= lines - 1;
        } else {
            size_t stop = FirstMark(stops, start, end);
            if (end - stop < 2) break;  // the general path reads across the buffer's end
            const char* line = data + start;
            size_t kept = std::min(stop - start, KeptLineLength);
            size_t taken = stop - start + LineEndLength(data + stop);
            ++(ColourOfText(line, kept) != 0 ? run.Text : run.Blank);
            bool found = false;
            if (hit < stop) {  // the keyword is in this line, maybe past what is kept of it
                found = hit + keyword <= start + kept;
                hit = NextHit(stop);
            }
            run.Start += taken;
            run.Consumed += taken;
            ++run.Lines;
            ++run.Pending;
            if (odd < run.Start) odd = NextOddStart(run.Start);
            if (found) {
                CountOccurrences(std::string_view(line, kept));
                if (v.Mode == ViewMode::Next) {
                    v.RefreshArmed = true;
                    run.Store(v);
                    return FinishLine(LastHeldLine(), true);
                }
            }
        }
        v.RefreshArmed = true;

        if (ClockDue(run.SinceClock, run.Consumed, run.ConsumedAtClock)) {
            double now = RoughElapsedSeconds();
            if (RunClockWants(now)) {
                run.Store(v);
                OnRunClock(now);
                run = RunCounts(v);
            }
        }
        if (unchecked > 0) {
            --unchecked;  // a key check the platform counted as made, finding nothing
        } else if (KeyPending()) {
            run.Store(v);
            if (!TakeModeKey()) return false;
            WaitAtPageEnd();
            if (!RunsOn(v.Mode) || v.PageLinesLeft < 1) return true;
            run = RunCounts(v);
        } else {
            unchecked = SkipKeyPending(RunOnClockLines);  // no batch takes more lines than that
        }
    }
    run.Store(v);
    return true;
}

}  // namespace

void ShowLines() {
    ViewerState& v = Viewer;
    ShownLine direct;
    direct.Text.reserve(KeptLineLength);
    for (;;) {
        if (RunsOn(v.Mode) && v.PageLinesLeft >= 1 && !RunThroughBuffer()) break;
        bool held = RunsOn(v.Mode);
        ShownLine& shown = held ? NextHeldSlot() : direct;
        if (!ReadViewedLine(shown)) break;
        if (held) KeepHeldLine();
        ++v.LinesRead;
        TakeLine(shown);
        if (!FinishLine(shown, held)) break;
    }
    FlushHeldLines();
}
