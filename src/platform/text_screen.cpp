#include "platform/text_screen.h"

#include <algorithm>

#include "platform/backend.h"

namespace {

TextScreen TheScreen;

ScreenCell* RowCells(int row) {
    return TheScreen.SlotCells.data() +
           static_cast<size_t>(TheScreen.RowSlot[static_cast<size_t>(row - 1)]) * static_cast<size_t>(TheScreen.Columns);
}

ScreenCell& MutableCell(int row, int column) { return RowCells(row)[column - 1]; }

void BlankRow(int row) {
    ScreenCell blank{' ', static_cast<unsigned char>(TheScreen.Foreground), static_cast<unsigned char>(TheScreen.Background)};
    std::fill_n(RowCells(row), TheScreen.Columns, blank);
}

bool InBand(int row) { return row >= TheScreen.BandTop && row <= TheScreen.BandBottom; }

void ScrollBandUp() {
    TextScreen& s = TheScreen;
    auto first = s.RowSlot.begin() + (s.BandTop - 1);
    std::rotate(first, first + 1, s.RowSlot.begin() + s.BandBottom);
    BlankRow(s.BandBottom);
}

// Column 1 of the next row; on the band's last row the band scrolls instead.
void NextRow() {
    TextScreen& s = TheScreen;
    s.CursorColumn = 1;
    if (s.CursorRow == s.BandBottom) {
        ScrollBandUp();
    } else if (s.CursorRow < s.Rows) {
        ++s.CursorRow;
    }
}

void Changed() {
    ++TheScreen.Revision;
}

}  // namespace

TextScreen& Screen() { return TheScreen; }

void ResetScreen(int rows) {
    TextScreen fresh;
    fresh.Rows = std::max(rows, 25);
    fresh.BandBottom = fresh.Rows - 1;
    fresh.SlotCells.assign(static_cast<size_t>(fresh.Columns * fresh.Rows), ScreenCell{});
    fresh.RowSlot.resize(static_cast<size_t>(fresh.Rows));
    for (int row = 0; row < fresh.Rows; ++row) fresh.RowSlot[static_cast<size_t>(row)] = row;
    fresh.Revision = TheScreen.Revision + 1;
    TheScreen = std::move(fresh);
}

const ScreenCell& CellAt(int row, int column) { return MutableCell(row, column); }

void SetForeground(int colour) { TheScreen.Foreground = colour & 31; }

void SetColours(int foreground, int background) {
    TheScreen.Foreground = foreground & 31;
    TheScreen.Background = background & 7;
}

void Locate(int row, int column) {
    TextScreen& s = TheScreen;
    s.CursorRow = std::clamp(row, 1, s.Rows);
    s.CursorColumn = std::clamp(column, 1, s.Columns);
    s.WrapPending = false;
    s.AbsorbLineEnd = false;
    Changed();
}

void ShowCursor(bool shown) {
    if (TheScreen.CursorVisible != shown) {
        TheScreen.CursorVisible = shown;
        Changed();
    }
}

int CursorRow() { return TheScreen.CursorRow; }
int CursorColumn() { return TheScreen.CursorColumn; }

void PrintGlyph(unsigned char glyph) {
    TextScreen& s = TheScreen;
    ++s.Revision;
    if (s.WrapPending) {
        s.WrapPending = false;
        NextRow();
    }
    s.AbsorbLineEnd = false;
    MutableCell(s.CursorRow, s.CursorColumn) =
        ScreenCell{glyph, static_cast<unsigned char>(s.Foreground), static_cast<unsigned char>(s.Background)};
    if (s.CursorColumn < s.Columns) {
        ++s.CursorColumn;
    } else if (InBand(s.CursorRow) && s.CursorRow < s.BandBottom) {
        s.CursorColumn = 1;
        ++s.CursorRow;
        s.AbsorbLineEnd = true;
    } else {
        // The band's last row, or a row outside the band: the wrap waits for the next output.
        s.WrapPending = true;
    }
}

void PrintText(std::string_view text) {
    for (char c : text) PrintGlyph(static_cast<unsigned char>(c));
}

void PrintLineEnd() {
    TextScreen& s = TheScreen;
    if (s.WrapPending) {
        s.WrapPending = false;
        if (InBand(s.CursorRow)) {
            NextRow();
        } else {
            s.CursorColumn = 1;
            if (s.CursorRow < s.Rows) ++s.CursorRow;
        }
    } else if (s.AbsorbLineEnd) {
        s.AbsorbLineEnd = false;
    } else if (InBand(s.CursorRow)) {
        NextRow();
    } else {
        s.CursorColumn = 1;
        if (s.CursorRow < s.Rows) ++s.CursorRow;
    }
    Changed();
    BackendBusy();
}

void SetScrollBand(int top, int bottom) {
    TextScreen& s = TheScreen;
    s.BandTop = std::clamp(top, 1, s.Rows);
    s.BandBottom = std::clamp(bottom, s.BandTop, s.Rows);
    s.CursorRow = s.BandTop;
    s.CursorColumn = 1;
    s.WrapPending = false;
    s.AbsorbLineEnd = false;
    Changed();
}

void ClearBand() {
    TextScreen& s = TheScreen;
    for (int row = s.BandTop; row <= s.BandBottom; ++row) BlankRow(row);
    s.CursorRow = s.BandTop;
    s.CursorColumn = 1;
    s.WrapPending = false;
    s.AbsorbLineEnd = false;
    Changed();
}

std::string RowText(int row) {
    std::string text;
    for (int column = 1; column <= TheScreen.Columns; ++column) text += static_cast<char>(CellAt(row, column).Glyph);
    return text;
}

int ScreenRowsThatFit() {
    const int rows = TheScreen.Rows;
    if (!Backend().RowsThatFit) return rows;
    return std::clamp(Backend().RowsThatFit(), std::min(LeastTerminalRows, rows), rows);
}
