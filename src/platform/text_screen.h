// The DOS text console the program believes it draws on: an in-memory grid of
// code page 437 cells with a cursor, current colours and a scrolling band.
// Every screen routine writes only here; the terminal paints it, tests read it.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct ScreenCell {
    unsigned char Glyph = ' ';      // code page 437 byte, always shown as a glyph
    unsigned char Foreground = 7;   // 0-15, 16 + colour = blinking
    unsigned char Background = 0;   // 0-7
    bool operator==(const ScreenCell&) const = default;
};

struct TextScreen {
    int Columns = 80;
    int Rows = 25;
    // Rows live in slots so that scrolling a band moves slot numbers, not cells:
    // row r is SlotCells[RowSlot[r - 1] * Columns ...]. Read cells through CellAt.
    std::vector<ScreenCell> SlotCells;
    std::vector<int> RowSlot;
    int CursorRow = 1;
    int CursorColumn = 1;
    bool CursorVisible = true;
    int Foreground = 7;
    int Background = 0;
    int BandTop = 1;
    int BandBottom = 24;
    bool WrapPending = false;    // column 80 of the band's last row was just filled
    bool AbsorbLineEnd = false;  // the last output filled its row: the next line end is absorbed
    std::uint64_t Revision = 0;  // bumped by every change, so the terminal knows when to paint
};

// The least terminal the console is drawn on, however tall the model was made.
inline constexpr int LeastTerminalColumns = 80;
inline constexpr int LeastTerminalRows = 25;

// The screen model of the current platform (platform/platform_owner.h owns it).
TextScreen& Screen();
// A fresh, blank model of 80 columns and `rows` rows (at least 25).
void ResetScreen(int rows);
const ScreenCell& CellAt(int row, int column);

void SetForeground(int colour);
void SetColours(int foreground, int background);
// Moves the cursor (1-based); cancels a pending wrap.
void Locate(int row, int column);
void ShowCursor(bool shown);
int CursorRow();
int CursorColumn();

// Prints bytes as glyphs at the cursor; no byte has a control meaning.
void PrintText(std::string_view text);
void PrintGlyph(unsigned char glyph);
// The only line end: column 1 of the next row, scrolling the band on its last row.
void PrintLineEnd();

void SetScrollBand(int top, int bottom);
// Blanks the band in the current background; the cursor goes to the band's top left.
void ClearBand();

// The row as text (code page 437 bytes), for tests and the terminal.
std::string RowText(int row);

// Rows of the screen model the terminal shows now, at least the least terminal's
// and at most the model's: a screen that pages by rows pages by these, so no
// row it prints goes unseen on a terminal made shorter.
int ScreenRowsThatFit();
