#include "viewer/viewer_run.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

#include "platform/clock.h"
#include "platform/keyboard.h"
#include "textscan/line_end.h"
#include "textscan/mark_counts.h"

namespace {

// Often enough that every frame the terminal paints shows the lines of its moment.
constexpr double BufferedLinesInterval = 0.01;

bool RunsOn(ViewMode mode) { return mode == ViewMode::Next || mode == ViewMode::End; }

// The records a viewing's lines pass through, each held by its own part.
struct Parts {
    const Console& Shell;
    ViewerRun& Run;
    ViewerReading& Reading;
    BufferedLines& Buffered;
    ViewerStatus& Status;
};

// The buffered lines go out first: the cursor row the status keeps is that of the last line read.
void UpdateStatusLine(Parts& v) {
    FlushBufferedLines(v.Buffered);
    RefreshViewerStatus(v.Status, v.Run.Counts, v.Reading, v.Run.Pace.ModeLabel);
}

// At most one key; false when it was Esc.
bool TakeKey(Parts& v) {
    ModeKey key = TakeModeKey(v.Run.Pace, !v.Reading.Search.Text.empty());
    if (key == ModeKey::None) return true;
    FlushBufferedLines(v.Buffered);
    if (key == ModeKey::Escape) return false;
    if (key == ModeKey::Switched) UpdateStatusLine(v);
    return true;
}

// Reading the clock costs as much as several short lines: a run reads it only
// now and then (RunOnClockLines). Counts the line just taken and, when the clock
// is due, starts the count again.
bool ClockDue(int& since_clock, std::uint64_t consumed, std::uint64_t& consumed_at_clock) {
    if (++since_clock < RunOnClockLines && consumed - consumed_at_clock < RunOnClockBytes) return false;
    since_clock = 0;
    consumed_at_clock = consumed;
    return true;
}

// Between two lines of a Next or End run, when the clock is due: the buffered lines
// go out often enough for the terminal's frames, the status about once a second.
// The rough clock does: a tick late is still within a frame.
bool RunClockWants(const Parts& v, double now) {
    return now >= v.Run.NextFlush || now - v.Status.LastRefresh >= 1;
}

void OnRunClock(Parts& v, double now) {
    if (now >= v.Run.NextFlush) {
        FlushBufferedLines(v.Buffered);
        v.Run.NextFlush = now + BufferedLinesInterval;
    }
    if (now - v.Status.LastRefresh >= 1) UpdateStatusLine(v);
}

void BetweenRunOnLines(Parts& v) {
    if (ClockDue(v.Run.LinesSinceClock, v.Reading.Consumed, v.Run.ConsumedAtClock)) OnRunClock(v, RoughElapsedSeconds());
}

// One line's turn once it has been read and judged: in Normal and Auto it is
// shown and counted against the page, in Next and End it is buffered; then at most
// one key, then the page end. False when Esc ends the viewing.
bool FinishLine(Parts& v, const ShownLine& shown, bool buffered) {
    ViewerPace& pace = v.Run.Pace;
    if (shown.Found) StopNextRun(pace);
    if (RunsOn(pace.Mode)) {
        BetweenRunOnLines(v);
    } else {
        if (buffered) {
            FlushBufferedLines(v.Buffered);
        } else {
            PrintShownLine(shown, v.Reading.Search);
        }
        UpdateStatusLine(v);
        --pace.PageLinesLeft;
    }
    if (!TakeKey(v)) return false;
    WaitAtPageEnd(v.Shell, pace);
    return true;
}

// What a run changes at every line, held in registers between the calls that
// look at the viewer's state (the platform's key poll never does).
struct RunCounts {
    size_t At;
    std::uint64_t Consumed;
    std::int64_t Lines, Text, Blank, Matches, Pending;
    int SinceClock;
    std::uint64_t ConsumedAtClock;

    explicit RunCounts(const Parts& v)
        : At(v.Reading.At), Consumed(v.Reading.Consumed), Lines(v.Run.Counts.Lines), Text(v.Run.Counts.Text),
          Blank(v.Run.Counts.Blank), Matches(v.Run.Counts.Matches), Pending(v.Buffered.Pending),
          SinceClock(v.Run.LinesSinceClock), ConsumedAtClock(v.Run.ConsumedAtClock) {}
    // The reading's bytes and the file's count of them went on together.
    void Store(Parts& v) const {
        TakeTo(v.Reading, At);
        v.Run.Counts = LineCounts{Lines, Text, Blank, Matches};
        PendingUpTo(v.Buffered, Pending, At);
        v.Run.LinesSinceClock = SinceClock;
        v.Run.ConsumedAtClock = ConsumedAtClock;
    }
};

// A Next or End run over the lines that lie whole in the read buffer, judged
// by the buffer's marks and buffered by their place alone (see BufferedLines), each
// taking its turn as FinishLine takes it. The lines before the next one that
// needs a look of its own (at the clock, for a key, with the keyword in Next)
// are taken all at once: their count, their blank ones
// and the keyword's occurrences in them come from the marks. Returns when the
// run stops or pauses (false after Esc), and when the next line does not lie
// whole in the buffer.
bool RunThroughBuffer(Parts& v) {
    const ViewerReading& reading = v.Reading;
    if (!ReadingIsOpen(reading) || reading.At >= reading.Length) return true;
    ContinuePendingAt(v.Buffered, reading.At);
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
    const bool hits_stop = keyword > 0 && (v.Run.Pace.Mode == ViewMode::Next || search.HasBlank);
    const bool hits_counted = keyword > 0 && !hits_stop && marks.AnyHit;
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
            size_t within_limit = std::min(stop - start, LineLengthLimit);
            size_t taken = stop - start + LineEndLength(data + stop);
            ++(ColourOfText(line, within_limit) != 0 ? run.Text : run.Blank);
            // The keyword counts only where it lies whole within the line's limit.
            const size_t hits_end = within_limit >= keyword ? start + within_limit - keyword + 1 : start;
            const bool found = keyword > 0 && FirstMark(hits, start, hits_end) < hits_end;
            if (found) {
                run.Matches += search.HasBlank ? CountOccurrences(search, line, line + within_limit, line + within_limit)
                                               : CountHits(hits, start, hits_end, keyword, search.Overlaps);
            }
            run.At += taken;
            run.Consumed += taken;
            ++run.Lines;
            ++run.Pending;
            if (hit < run.At) hit = FirstMark(hits, run.At, end);
            if (found && v.Run.Pace.Mode == ViewMode::Next) {
                run.Store(v);
                return FinishLine(v, LastBufferedLine(v.Buffered), true);
            }
        }

        if (ClockDue(run.SinceClock, run.Consumed, run.ConsumedAtClock)) {
            double now = RoughElapsedSeconds();
            if (RunClockWants(v, now)) {
                run.Store(v);
                OnRunClock(v, now);
                run = RunCounts(v);
            }
        }
        if (unchecked > 0) {
            --unchecked;  // a key check the platform counted as made, finding nothing
        } else if (KeyPending()) {
            run.Store(v);
            if (!TakeKey(v)) return false;
            WaitAtPageEnd(v.Shell, v.Run.Pace);
            if (!RunsOn(v.Run.Pace.Mode) || v.Run.Pace.PageLinesLeft < 1) return true;
            run = RunCounts(v);
        } else {
            unchecked = SkipKeyPending(RunOnClockLines);  // no batch takes more lines than that
        }
    }
    run.Store(v);
    return true;
}

}  // namespace

void ShowLines(const Console& console, ViewerRun& run, ViewerReading& reading, BufferedLines& buffered, ViewerStatus& status) {
    Parts v{console, run, reading, buffered, status};
    ShownLine direct;
    direct.Text.reserve(LineLengthLimit);
    for (;;) {
        if (RunsOn(run.Pace.Mode) && run.Pace.PageLinesLeft >= 1 && !RunThroughBuffer(v)) break;
        bool holding = RunsOn(run.Pace.Mode);
        // A line that runs past the buffer reads it anew: the buffered lines still there are copied first.
        if (NextLineStop(reading) == reading.Length) OwnBufferedLines(buffered);
        ShownLine& shown = holding ? NextBufferedSlot(buffered) : direct;
        if (!ReadViewedLine(reading, shown)) break;
        if (holding) StoreBufferedLine(buffered);
        ++run.Counts.Lines;
        TakeLine(shown, reading.Search, run.Counts);
        if (!FinishLine(v, shown, holding)) break;
    }
    FlushBufferedLines(buffered);
}
