/*
 * Keeps the current platform's text grid and moves its cursor as output arrives. Glyphs go through
 * PrintGlyphOn, which fills a cell and then either steps on, wraps at once or leaves the wrap
 * pending; PrintLineEnd and the next glyph settle what it left. Rows are reached through RowSlot,
 * so a scroll reorders slot numbers and blanks one row. Calls that place the cursor clear both
 * wrap flags, so no earlier output affects the new position.
 */
#include "platform/text_screen.h"

#include <algorithm>

#include "platform/backend.h"

namespace {

// Rows count from 1, slots from 0: with 80 columns, a row held in slot 5 starts at cell 400.
ScreenCell* RowCells(TextScreen& s, int row) {
    return s.SlotCells.data() +
           static_cast<size_t>(s.RowSlot[static_cast<size_t>(row - 1)]) * static_cast<size_t>(s.Columns);
}

void BlankRow(TextScreen& s, int row) {
    ScreenCell blank{' ', static_cast<unsigned char>(s.Foreground), static_cast<unsigned char>(s.Background)};
    std::fill_n(RowCells(s, row), s.Columns, blank);
}

bool InBand(const TextScreen& s, int row) { return row >= s.BandTop && row <= s.BandBottom; }

void ScrollBandUp(TextScreen& s) {
    auto first = s.RowSlot.begin() + (s.BandTop - 1);
    // The top row's slot moves to the band's bottom and the others shift up one. With slots 0, 1,
    // 2 the band becomes 1, 2, 0, and slot 0 still holds the old top row until it is blanked.
    std::rotate(first, first + 1, s.RowSlot.begin() + s.BandBottom);
    BlankRow(s, s.BandBottom);
}

// Column 1 of the next row; on the band's last row the band scrolls instead.
void NextRow(TextScreen& s) {
    s.CursorColumn = 1;
    if (s.CursorRow == s.BandBottom) {
        ScrollBandUp(s);
    } else if (s.CursorRow < s.Rows) {
        ++s.CursorRow;
    }
}

void PrintGlyphOn(TextScreen& s, unsigned char glyph) {
    ++s.Revision;
    if (s.WrapPending) {
        s.WrapPending = false;
        NextRow(s);
    }
    s.AbsorbLineEnd = false;
    RowCells(s, s.CursorRow)[s.CursorColumn - 1] =
        ScreenCell{glyph, static_cast<unsigned char>(s.Foreground), static_cast<unsigned char>(s.Background)};
    if (s.CursorColumn < s.Columns) {
        // Inside the band the cursor wraps at once. Text that exactly fills row 5 leaves it at row
        // 6, column 1, and the line end that follows is absorbed, or it would leave an empty row.
        ++s.CursorColumn;
    } else if (InBand(s, s.CursorRow) && s.CursorRow < s.BandBottom) {
        s.CursorColumn = 1;
        ++s.CursorRow;
        s.AbsorbLineEnd = true;
    } else {
        // The band's last row, or a row outside the band: the wrap waits for the next output.
        s.WrapPending = true;
    }
}

}  // namespace

void ResetScreen(int rows) {
    TextScreen fresh;
    fresh.Rows = std::max(rows, 25);
    // The last row stays outside the band, so scrolling leaves it alone: 25 rows give a band of 1
    // to 24.
    fresh.BandBottom = fresh.Rows - 1;
    fresh.SlotCells.assign(static_cast<size_t>(fresh.Columns * fresh.Rows), ScreenCell{});
    fresh.RowSlot.resize(static_cast<size_t>(fresh.Rows));
    for (int row = 0; row < fresh.Rows; ++row) fresh.RowSlot[static_cast<size_t>(row)] = row;
    // Counts on from the old model, so the fresh one never repeats the revision it replaces.
    fresh.Revision = Screen().Revision + 1;
    Screen() = std::move(fresh);
}

const ScreenCell& CellAt(int row, int column) { return RowCells(Screen(), row)[column - 1]; }

// Five bits hold the colour and the blink bit: 33 becomes 1.
void SetForeground(int colour) { Screen().Foreground = colour & 31; }

void SetColours(int foreground, int background) {
    TextScreen& s = Screen();
    s.Foreground = foreground & 31;
    s.Background = background & 7;
}

void Locate(int row, int column) {
    TextScreen& s = Screen();
    s.CursorRow = std::clamp(row, 1, s.Rows);
    s.CursorColumn = std::clamp(column, 1, s.Columns);
    s.WrapPending = false;
    s.AbsorbLineEnd = false;
    ++s.Revision;
}

void ShowCursor(bool shown) {
    TextScreen& s = Screen();
    if (s.CursorVisible != shown) {
        s.CursorVisible = shown;
        ++s.Revision;
    }
}

int CursorRow() { return Screen().CursorRow; }
int CursorColumn() { return Screen().CursorColumn; }

void PrintGlyph(unsigned char glyph) { PrintGlyphOn(Screen(), glyph); }

void PrintText(std::string_view text) {
    TextScreen& s = Screen();
    for (char c : text) PrintGlyphOn(s, static_cast<unsigned char>(c));
}

void PrintLineEnd() {
    TextScreen& s = Screen();
    if (s.WrapPending) {
        s.WrapPending = false;
        if (InBand(s, s.CursorRow)) {
            NextRow(s);
        } else {
            s.CursorColumn = 1;
            if (s.CursorRow < s.Rows) ++s.CursorRow;
        }
    } else if (s.AbsorbLineEnd) {
        s.AbsorbLineEnd = false;
    } else if (InBand(s, s.CursorRow)) {
        NextRow(s);
    } else {
        s.CursorColumn = 1;
        if (s.CursorRow < s.Rows) ++s.CursorRow;
    }
    ++s.Revision;
    BackendBusy();
}

void SetScrollBand(int top, int bottom) {
    TextScreen& s = Screen();
    s.BandTop = std::clamp(top, 1, s.Rows);
    // A bottom above the top gives a band of one row: 10 and 5 become 10 to 10.
    s.BandBottom = std::clamp(bottom, s.BandTop, s.Rows);
    s.CursorRow = s.BandTop;
    s.CursorColumn = 1;
    s.WrapPending = false;
    s.AbsorbLineEnd = false;
    ++s.Revision;
}

void ClearBand() {
    TextScreen& s = Screen();
    for (int row = s.BandTop; row <= s.BandBottom; ++row) BlankRow(s, row);
    s.CursorRow = s.BandTop;
    s.CursorColumn = 1;
    s.WrapPending = false;
    s.AbsorbLineEnd = false;
    ++s.Revision;
}

std::string RowText(int row) {
    TextScreen& s = Screen();
    const ScreenCell* cells = RowCells(s, row);
    std::string text;
    for (int column = 1; column <= s.Columns; ++column) text += static_cast<char>(cells[column - 1].Glyph);
    return text;
}

int ScreenRowsThatFit() {
    const int rows = Screen().Rows;
    if (!Backend().RowsThatFit) return rows;
    // The lower bound is capped at the model's rows, because std::clamp needs its bounds in order.
    return std::clamp(Backend().RowsThatFit(), std::min(LeastTerminalRows, rows), rows);
}
