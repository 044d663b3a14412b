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
#include "textscan/line_end.h"
#include "textscan/mark_counts.h"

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
    if (ClockDue(v.LinesSinceClock, v.Reading.Consumed, v.ConsumedAtClock)) OnRunClock();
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
            PrintShownLine(shown, v.Reading.Search);
        }
        RefreshViewerStatus();
        --v.PageLinesLeft;
    }
    if (!TakeModeKey()) return false;
    WaitAtPageEnd();
    return true;
}

// What a run changes at every line, kept in registers between the calls that
// look at the viewer's state (the platform's key poll never does).
struct RunCounts {
    size_t At;
    std::uint64_t Consumed;
    std::int64_t Lines, Text, Blank, Matches, Pending;
    int SinceClock;
    std::uint64_t ConsumedAtClock;

    explicit RunCounts(const ViewerState& v)
        : At(v.Reading.At), Consumed(v.Reading.Consumed), Lines(v.LinesRead), Text(v.TextLines),
          Blank(v.BlankLines), Matches(v.MatchCount), Pending(v.Held.Pending), SinceClock(v.LinesSinceClock),
          ConsumedAtClock(v.ConsumedAtClock) {}
    void Store(ViewerState& v) const {
        v.Reading.At = At;
        v.Reading.Consumed = Consumed;
        v.LinesRead = Lines;
        v.TextLines = Text;
        v.BlankLines = Blank;
        v.MatchCount = Matches;
        v.Held.Pending = Pending;
        v.Held.PendingTo = At;
        v.LinesSinceClock = SinceClock;
        v.ConsumedAtClock = ConsumedAtClock;
    }
};

// A Next or End run over the lines that lie whole in the read buffer, judged
// by the buffer's marks and held by their place alone (see HeldLines), each
// taking its turn as FinishLine takes it. The lines before the next one that
// needs a look of its own (at the clock, for a key, with the keyword in Next)
// are taken all at once: their count, their blank ones
// and the keyword's occurrences in them come from the marks. Returns when the
// run stops or pauses (false after Esc), and when the next line does not lie
// whole in the buffer.
bool RunThroughBuffer() {
    ViewerState& v = Viewer;
    const ViewerReading& reading = v.Reading;
    if (!ReadingIsOpen(reading) || reading.At >= reading.Length) return true;
    if (v.Held.Pending > 0 && v.Held.PendingTo != reading.At) TakePendingLines();
    if (v.Held.Pending == 0) v.Held.PendingFrom = v.Held.PendingTo = reading.At;
    const char* data = reading.Data;
    const size_t end = reading.Length;
    const LineMarks& marks = reading.Marks;
    const std::uint64_t* stops = marks.Stops.data();
    const std::uint32_t* ranks = marks.Ranks.data();
    const size_t words = marks.Ranks.size() - 1;
    const std::uint64_t* hits = marks.Hits.data();
    const KeywordSearch& search = reading.Search;
    const size_t keyword = search.Text.size();
    // A line with the keyword ends a Next run. A keyword with a space is counted
    // line by line: there a form feed or an escape counts as a space.
    const bool hits_stop = keyword > 0 && (v.Mode == ViewMode::Next || search.HasBlank);
    const bool hits_counted = keyword > 0 && !hits_stop;
    size_t hit = hits_stop ? FirstMark(hits, reading.At, end) : end;
    RunCounts run(v);
    int unchecked = 0;
    for (;;) {
        const size_t start = run.At;
        const int most = std::min(RunOnClockLines - run.SinceClock, unchecked + 1);
        // The line that reaches the clock's bytes ends a batch: its text stops before here.
        const std::uint64_t since_clock = run.Consumed - run.ConsumedAtClock;
        const size_t clock_bytes = start + (since_clock < RunOnClockBytes ? RunOnClockBytes - since_clock : 0);
        const size_t limit = std::min({hit, end - 1, clock_bytes});  // a line end at end - 1 may be half a CR LF
        size_t last = 0;
        int lines = limit > start ? CountMarks(stops, ranks, words, start, limit, most, last) : 0;
        if (lines > 0) {
            const size_t after = last + LineEndLength(data + last);
            const std::int64_t blank = CountBits(marks.Blanks.data(), start, last + 1);
            run.Lines += lines;
            run.Blank += blank;
            run.Text += lines - blank;
            if (hits_counted) run.Matches += CountHits(hits, start, last, keyword, search.Overlaps);
            run.Pending += lines;
            run.Consumed += after - start;
            run.At = after;
            run.SinceClock += lines - 1;
            unchecked -= lines - 1;
        } else {
            size_t stop = FirstStop(stops, ranks, words, start, end);
            if (end - stop < 2) break;  // the general path reads across the buffer's end
            const char* line = data + start;
            size_t kept = std::min(stop - start, KeptLineLength);
            size_t taken = stop - start + LineEndLength(data + stop);
            ++(ColourOfText(line, kept) != 0 ? run.Text : run.Blank);
            // The keyword counts only where it lies whole in what is kept of the line.
            const size_t hits_end = kept >= keyword ? start + kept - keyword + 1 : start;
            const bool found = keyword > 0 && FirstMark(hits, start, hits_end) < hits_end;
            if (found) {
                run.Matches += search.HasBlank ? CountOccurrences(search, line, line + kept, line + kept)
                                               : CountHits(hits, start, hits_end, keyword, search.Overlaps);
            }
            run.At += taken;
            run.Consumed += taken;
            ++run.Lines;
            ++run.Pending;
            if (hit < run.At) hit = FirstMark(hits, run.At, end);
            if (found && v.Mode == ViewMode::Next) {
                v.RefreshArmed = true;
                run.Store(v);
                return FinishLine(LastHeldLine(), true);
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
        // A line that runs past the buffer reads it anew: the held lines still there are copied first.
        if (NextLineStop(v.Reading) == v.Reading.Length) OwnHeldLines();
        ShownLine& shown = held ? NextHeldSlot() : direct;
        if (!ReadViewedLine(v.Reading, shown)) break;
        if (held) KeepHeldLine();
        ++v.LinesRead;
        TakeLine(shown);
        if (!FinishLine(shown, held)) break;
    }
    FlushHeldLines();
}
