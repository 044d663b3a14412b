// Reads what tmux shows (`capture-pane -p -e -N`) cell by cell, with the colours
// of its SGR escapes, and compares it with a screen in the golden format of the
// tests, or turns it into that format.
//
//   e2e_screen compare SCREEN CAPTURE [options]   exit 0 when every cell matches
//   e2e_screen decode CAPTURE [options]           the capture in the golden format
//
//   --colours 16|8|0   how the terminal was told to show colours (default 16)
//   --ascii            the terminal got the ASCII stand-ins (a locale without UTF-8)
//   --rows M:C:N       compare N rows from model row M with capture row C (1-based);
//                      otherwise the whole model, and cells beyond it must be blank
//   --cursor X,Y,F     tmux's #{cursor_x},#{cursor_y},#{cursor_flag} to check (whole screens only)
//   --erased-any-background
//                      blanks past the end of a captured row may have any background: on
//                      a terminal with back colour erase ncurses clears them with an erase,
//                      and tmux does not report the colour of erased cells
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "doortext/codepage437.h"
#include "terminal/terminal_colours.h"

namespace {

// One character position with its look. ReadCapture also uses it as the running SGR state, and
// ExpectedCell fills one with what the terminal should show. Colours are in the terminal's
// numbering, not the DOS one. The default values matter: an SGR reset assigns a fresh cell, and
// CellOf returns one for places the capture does not reach.
struct TerminalCell {
    char32_t Char = ' ';
    int Foreground = -1;  // -1: the terminal's default
    int Background = -1;
    bool Bold = false;
    bool Blink = false;
    bool Reverse = false;
};

using TerminalRow = std::vector<TerminalCell>;

// A screen in layers: the characters, then one digit per cell for each of the two colours.
// Foreground and Background need a line for every line of Text, because Compare indexes all three
// with the same row.
struct GoldenScreen {
    std::vector<std::vector<char32_t>> Text;
    std::vector<std::string> Foreground;
    std::vector<std::string> Background;
    bool HasCursor = false;
    int CursorRow = 0;
    int CursorColumn = 0;
    bool CursorShown = false;
};

// ModelRow is the switch for a partial comparison: while it is 0, Compare and Decode ignore
// CaptureRow and RowCount.
struct Options {
    int Colours = 16;
    bool Ascii = false;
    int ModelRow = 0;  // 0: whole screen
    int CaptureRow = 0;
    int RowCount = 0;
    bool ErasedAnyBackground = false;
    bool HasCursor = false;
    int CursorX = 0;
    int CursorY = 0;
    int CursorFlag = 0;
};

// The place of a digit is its DOS colour, 0 to 31. Foregrounds from 16 up blink, so 'e' is 14 and
// 'u' is 30, the same colour blinking.
const std::string Digits = "0123456789abcdefghijklmnopqrstuv";

// The code points of a line of a golden file or of tmux's capture, both UTF-8.
std::vector<char32_t> CodePointsOf(const std::string& line, const std::string& path) {
    std::vector<char32_t> out;
    // Unreadable input ends the program with status 2, which keeps it apart from the 1 that
    // Compare returns for differences.
    if (!DecodeUtf8(line, out)) {
        std::fprintf(stderr, "e2e_screen: %s is not UTF-8\n", path.c_str());
        std::exit(2);
    }
    return out;
}

std::string ReadWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "e2e_screen: cannot read %s\n", path.c_str());
        std::exit(2);
    }
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Lines before the first "--" heading are the text, and each heading moves on to another layer. A
// file without a cursor part leaves HasCursor false, and Compare then skips the cursor check.
GoldenScreen ReadGolden(const std::string& path) {
    GoldenScreen screen;
    std::istringstream in(ReadWhole(path));
    std::string line;
    int part = 0;
    while (std::getline(in, line)) {
        if (line == "-- foreground") part = 1;
        else if (line == "-- background") part = 2;
        else if (line == "-- cursor") part = 3;
        else if (part == 0) screen.Text.push_back(CodePointsOf(line, path));
        else if (part == 1) screen.Foreground.push_back(line);
        else if (part == 2) screen.Background.push_back(line);
        else if (part == 3) {
            // A cursor line has the form "20 40 shown": row and column count from 1, and any other
            // last word means hidden.
            std::istringstream cursor(line);
            std::string shown;
            cursor >> screen.CursorRow >> screen.CursorColumn >> shown;
            screen.HasCursor = true;
            screen.CursorShown = shown == "shown";
        }
    }
    return screen;
}

// Applies the parameters of one SGR escape, the text between "ESC[" and "m", to the running state.
// They take effect from left to right, so "0;1" leaves bold on and "1;0" does not.
void ApplySgr(const std::string& parameters, TerminalCell& state) {
    std::vector<int> values;
    std::string number;
    // The added ";" closes the last number. It also turns an empty list into a single 0, so
    // "ESC[m" resets the state. Colons separate as well, which makes "38:5:9" read like "38;5;9".
    for (char c : parameters + ";") {
        if (c == ';' || c == ':') {
            values.push_back(number.empty() ? 0 : std::atoi(number.c_str()));
            number.clear();
        } else {
            number += c;
        }
    }
    for (size_t i = 0; i < values.size(); ++i) {
        int v = values[i];
        if (v == 0) state = TerminalCell{};
        else if (v == 1) state.Bold = true;
        else if (v == 5 || v == 6) state.Blink = true;
        else if (v == 7) state.Reverse = true;
        else if (v == 22) state.Bold = false;
        else if (v == 25) state.Blink = false;
        else if (v == 27) state.Reverse = false;
        else if (v >= 30 && v <= 37) state.Foreground = v - 30;
        else if (v >= 90 && v <= 97) state.Foreground = v - 90 + 8;
        else if (v >= 40 && v <= 47) state.Background = v - 40;
        else if (v >= 100 && v <= 107) state.Background = v - 100 + 8;
        else if (v == 39) state.Foreground = -1;
        else if (v == 49) state.Background = -1;
        else if ((v == 38 || v == 48) && i + 1 < values.size()) {
            // -2 is neither the default nor a palette index, so such a cell cannot match an
            // expected palette colour.
            int colour = -2;  // a direct RGB colour: none of ours
            // The values that belong to the colour must be skipped, or they would be taken for
            // attributes of their own. In "38;5;208" the 5 would switch on blinking; in
            // "38;2;10;20;30" the 30 would set the foreground to 0.
            if (values[i + 1] == 5 && i + 2 < values.size()) {
                colour = values[i + 2];
                i += 2;
            } else if (values[i + 1] == 2) {
                i += 4;
            }
            (v == 38 ? state.Foreground : state.Background) = colour;
        }
    }
}

std::vector<TerminalRow> ReadCapture(const std::string& path) {
    std::vector<TerminalRow> rows;
    std::istringstream in(ReadWhole(path));
    std::string line;
    // Lives outside the loop over the lines, so colours set in one row hold in the next until an
    // escape changes them.
    TerminalCell state;
    while (std::getline(in, line)) {
        TerminalRow row;
        std::vector<char32_t> points = CodePointsOf(line, path);
        for (size_t i = 0; i < points.size(); ++i) {
            // Collects everything up to the final byte of the escape, 0x40 to 0x7E, and makes no
            // cell of it. "ESC[1;31mA" gives the parameters "1;31" and then a single cell: a bold
            // A with foreground 1.
            if (points[i] == 0x1B && i + 1 < points.size() && points[i + 1] == '[') {
                std::string parameters;
                size_t j = i + 2;
                while (j < points.size() && (points[j] < 0x40 || points[j] > 0x7E)) parameters += static_cast<char>(points[j++]);
                // Escapes with another final byte are passed over. One that is cut off by the end
                // of the line changes nothing.
                if (j < points.size() && points[j] == 'm') ApplySgr(parameters, state);
                // Leaves i on the final byte; the loop's own step moves past it.
                i = j;
                continue;
            }
            // Each code point makes one cell, so a cell's index plus 1 is its column.
            TerminalCell cell = state;
            cell.Char = points[i];
            row.push_back(cell);
        }
        rows.push_back(row);
    }
    return rows;
}

// Row and column count from 1. Captured rows can be shorter than the screen, so whatever lies
// outside them counts as a blank in the default colours. The blank is static because a reference
// to it is returned.
const TerminalCell& CellOf(const std::vector<TerminalRow>& capture, int row, int column) {
    static const TerminalCell blank;
    if (row < 1 || row > static_cast<int>(capture.size())) return blank;
    const TerminalRow& cells = capture[static_cast<size_t>(row - 1)];
    if (column < 1 || column > static_cast<int>(cells.size())) return blank;
    return cells[static_cast<size_t>(column - 1)];
}

// A column past the end of the layer, or a character that is no digit of the format, counts as
// colour 0.
int DigitValue(const std::string& layer, int column) {
    if (column < 1 || column > static_cast<int>(layer.size())) return 0;
    size_t at = Digits.find(layer[static_cast<size_t>(column - 1)]);
    return at == std::string::npos ? 0 : static_cast<int>(at);
}

char32_t ExpectedChar(char32_t glyph, const Options& options) {
    if (!options.Ascii || (glyph >= 0x20 && glyph < 0x7F)) return glyph;
    unsigned char code = CodePointToCp437(glyph);
    return code ? static_cast<char32_t>(Cp437StandIn(code)) : glyph;
}

// The numbers printed are terminal colours with -1 for the default, so they cannot be compared
// directly with the digits of a golden file.
std::string Describe(const TerminalCell& cell) {
    std::string text = "'" + CodePointToUtf8(cell.Char) + "' fg " + std::to_string(cell.Foreground) + " bg " +
                       std::to_string(cell.Background);
    if (cell.Bold) text += " bold";
    if (cell.Blink) text += " blink";
    if (cell.Reverse) text += " reverse";
    return text;
}

// Compares looks only; Compare checks the characters itself.
bool SameLook(const TerminalCell& want, const TerminalCell& got, const Options& options) {
    bool blank = want.Char == ' ';
    // Without colours, the colour numbers are left out of the comparison. Reverse counts even for
    // a blank, where it is visible, while bold and blink count only where there is a glyph to show
    // them.
    if (options.Colours == 0)
        return want.Reverse == got.Reverse && (blank || (want.Bold == got.Bold && want.Blink == got.Blink));
    // Comes before the test for a blank because the background of a blank is visible.
    if (want.Background != got.Background) return false;
    // A blank shows no foreground: ncurses may erase it with any.
    if (blank) return true;
    return want.Foreground == got.Foreground && want.Bold == got.Bold && want.Blink == got.Blink;
}

// The look comes from LookOfDosColours of the terminal code, so Compare checks that this look
// reached the screen, not whether the mapping itself is right.
TerminalCell ExpectedCell(char32_t glyph, int foreground, int background, const Options& options) {
    TerminalLook look = LookOfDosColours(foreground, background, options.Colours, 256);
    TerminalCell want;
    want.Char = ExpectedChar(glyph, options);
    want.Foreground = look.Foreground;
    want.Background = look.Background;
    want.Bold = look.Bold;
    want.Blink = look.Blink;
    want.Reverse = look.Reverse;
    return want;
}

// Goes through the model's cells first, then looks for characters outside the model, then checks
// the cursor. The last two steps apply to whole screens only. Every difference is counted, but
// only the first 20 are printed, so a screen that is wrong throughout does not flood the output.
int Compare(const std::string& golden_path, const std::string& capture_path, const Options& options) {
    GoldenScreen golden = ReadGolden(golden_path);
    std::vector<TerminalRow> capture = ReadCapture(capture_path);
    int rows = static_cast<int>(golden.Text.size());
    int first_model = options.ModelRow ? options.ModelRow : 1;
    int first_capture = options.ModelRow ? options.CaptureRow : 1;
    // With --rows 5:1:3, model rows 5, 6 and 7 are compared with capture rows 1, 2 and 3.
    int count = options.ModelRow ? options.RowCount : rows;
    int differences = 0;
    auto report = [&](const std::string& text) {
        if (++differences <= 20) std::printf("%s\n", text.c_str());
    };
    for (int k = 0; k < count; ++k) {
        int model_row = first_model + k;
        int capture_row = first_capture + k;
        if (model_row < 1 || model_row > rows) continue;
        const std::vector<char32_t>& text = golden.Text[static_cast<size_t>(model_row - 1)];
        for (int column = 1; column <= static_cast<int>(text.size()); ++column) {
            TerminalCell want = ExpectedCell(text[static_cast<size_t>(column - 1)],
                                             DigitValue(golden.Foreground[static_cast<size_t>(model_row - 1)], column),
                                             DigitValue(golden.Background[static_cast<size_t>(model_row - 1)], column),
                                             options);
            const TerminalCell& got = CellOf(capture, capture_row, column);
            // True for an expected blank beyond the last captured cell of its row: if the row has
            // 30 cells, from column 31 on. A row missing from the capture counts as having none.
            bool erased = options.ErasedAnyBackground && want.Char == ' ' &&
                          column > static_cast<int>(capture_row >= 1 && capture_row <= static_cast<int>(capture.size())
                                                         ? capture[static_cast<size_t>(capture_row - 1)].size()
                                                         : 0);
            // Grey on grey has no pair of its own on 8 colours: pair 0 (grey on black, or the
            // terminal's own colours) stands in.
            bool default_pair = options.Colours == 8 && want.Foreground == 7 && want.Background == 7 &&
                                (got.Foreground == -1 || got.Foreground == 7) &&
                                (got.Background == -1 || got.Background == 0) && want.Bold == got.Bold &&
                                want.Blink == got.Blink;
            // The characters must agree in every case; default_pair and erased only excuse the
            // look.
            if (want.Char != got.Char || (!default_pair && !erased && !SameLook(want, got, options)))
                report("row " + std::to_string(model_row) + " column " + std::to_string(column) + ": expected " +
                       Describe(want) + ", terminal shows " + Describe(got));
        }
    }
    if (!options.ModelRow) {
        // The first row gives the width of the whole model; an empty model is taken as 80 wide.
        int width = static_cast<int>(golden.Text.empty() ? 80 : golden.Text[0].size());
        for (int row = 1; row <= static_cast<int>(capture.size()); ++row) {
            const TerminalRow& cells = capture[static_cast<size_t>(row - 1)];
            // Rows below the model are checked from column 1, rows inside it only to the right of
            // its width. Only characters count here, so a coloured blank outside the model is no
            // difference.
            for (int column = row > rows ? 1 : width + 1; column <= static_cast<int>(cells.size()); ++column)
                if (cells[static_cast<size_t>(column - 1)].Char != ' ')
                    report("row " + std::to_string(row) + " column " + std::to_string(column) +
                           ": outside the model, terminal shows " + Describe(cells[static_cast<size_t>(column - 1)]));
        }
    }
    // tmux counts the cursor from 0 and the golden format from 1, so "39,19,1" matches "20 40
    // shown". The position is compared only when both sides show the cursor, since a hidden one
    // may stand anywhere.
    if (options.HasCursor && golden.HasCursor && !options.ModelRow) {
        bool shown = options.CursorFlag != 0;
        if (shown != golden.CursorShown)
            report(std::string("cursor: expected ") + (golden.CursorShown ? "shown" : "hidden") + ", terminal has it " +
                   (shown ? "shown" : "hidden"));
        else if (shown && (options.CursorY + 1 != golden.CursorRow || options.CursorX + 1 != golden.CursorColumn))
            report("cursor: expected at row " + std::to_string(golden.CursorRow) + " column " +
                   std::to_string(golden.CursorColumn) + ", terminal has it at row " +
                   std::to_string(options.CursorY + 1) + " column " + std::to_string(options.CursorX + 1));
    }
    if (differences > 20) std::printf("... %d differences in all\n", differences);
    return differences == 0 ? 0 : 1;
}

// Finds the DOS colour by trying TerminalColourOfDos on all eight, so the two directions cannot
// drift apart. Masking with 7 drops the brightness, which Decode adds back for foregrounds.
int DosColourOf(int terminal_colour) {
    for (int dos = 0; dos < 8; ++dos)
        if (TerminalColourOfDos(dos) == (terminal_colour & 7)) return dos;
    return 0;
}

// The capture in the golden format, as far as the terminal's colours tell the DOS ones.
int Decode(const std::string& capture_path, const Options& options) {
    // Each decoded row is 80 cells wide, whatever the length of the captured one, because CellOf
    // supplies blanks for the rest.
    std::vector<TerminalRow> capture = ReadCapture(capture_path);
    int first = options.ModelRow ? options.CaptureRow : 1;
    int count = options.ModelRow ? options.RowCount : static_cast<int>(capture.size());
    std::string text, foreground, background;
    for (int row = first; row < first + count; ++row) {
        for (int column = 1; column <= 80; ++column) {
            const TerminalCell& cell = CellOf(capture, row, column);
            unsigned char code = cell.Char == ' ' ? ' ' : CodePointToCp437(cell.Char);
            // A character without a code page 437 form is written unchanged, so it stays visible
            // in the result.
            text += code ? Cp437ToUtf8(code) : CodePointToUtf8(cell.Char);
            // Without colours, bold is all that tells a bright one.
            int fg = cell.Foreground < 0 ? (cell.Bold ? 15 : 7)
                                         : DosColourOf(cell.Foreground) + (cell.Foreground >= 8 || cell.Bold ? 8 : 0);
            // A bright foreground has already added 8, once only even if the cell is bold as well.
            // A blinking cell of DOS colour 4 made bright is thus 4 + 8 + 16 = 28, the digit 's'.
            if (cell.Blink) fg += 16;
            foreground += Digits[static_cast<size_t>(fg & 31)];
            // The default background counts as black, and a bright one gives the same digit as its
            // dark form.
            background += Digits[static_cast<size_t>(cell.Background < 0 ? 0 : DosColourOf(cell.Background))];
        }
        text += '\n';
        foreground += '\n';
        background += '\n';
    }
    // The parts follow the order of a golden file, so ReadGolden can read the result. It has no
    // cursor part, so a comparison with it does not check the cursor.
    std::fputs((text + "-- foreground\n" + foreground + "-- background\n" + background).c_str(), stdout);
    return 0;
}

[[noreturn]] void Usage() {
    std::fprintf(stderr,
                 "usage: e2e_screen compare SCREEN CAPTURE [options] | decode CAPTURE [options]\n"
                 "  --colours 16|8|0  --ascii  --rows MODEL:CAPTURE:COUNT  --cursor X,Y,FLAG  --erased-any-background\n");
    std::exit(2);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) Usage();
    std::string mode = argv[1];
    std::vector<std::string> files;
    Options options;
    // Options and files may come in any order. An option that lacks its value matches none of the
    // branches that need one and ends in Usage, like an unknown option.
    for (int i = 2; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--colours" && i + 1 < argc) options.Colours = std::atoi(argv[++i]);
        else if (arg == "--ascii") options.Ascii = true;
        else if (arg == "--erased-any-background") options.ErasedAnyBackground = true;
        else if (arg == "--rows" && i + 1 < argc) {
            // All three numbers are required; a partial match would leave some fields at their
            // defaults.
            if (std::sscanf(argv[++i], "%d:%d:%d", &options.ModelRow, &options.CaptureRow, &options.RowCount) != 3) Usage();
        } else if (arg == "--cursor" && i + 1 < argc) {
            if (std::sscanf(argv[++i], "%d,%d,%d", &options.CursorX, &options.CursorY, &options.CursorFlag) != 3) Usage();
            options.HasCursor = true;
        } else if (arg.rfind("--", 0) == 0) Usage();
        else files.push_back(arg);
    }
    // The golden screen comes first, the capture second; swapped, the capture would be read as the
    // model.
    if (mode == "compare" && files.size() == 2) return Compare(files[0], files[1], options);
    if (mode == "decode" && files.size() == 1) return Decode(files[0], options);
    Usage();
}
