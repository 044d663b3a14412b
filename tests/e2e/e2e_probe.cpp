// A small program on the real terminal backend for the end-to-end tests: it
// draws a known pattern (every glyph, every colour), logs every key it reads as
// its DOS code and dumps its screen model on request.
//
//   e2e_probe DIR     keys go to DIR/keys, model dumps to DIR/model.screen
//
// Keys with a meaning: m dump the model, q end, e end with a report, x throw an
// unexpected failure (each dumping the final screen first), b queue a burst of tones,
// t play a tone in the foreground, l print lines until the next key, h/s hide or
// show the cursor, r redraw the pattern.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <stdexcept>
#include <string>

#include "platform/clock.h"
#include "platform/keyboard.h"
#include "platform/program_end.h"
#include "platform/speaker.h"
#include "platform/text_screen.h"
#include "support/screen_text.h"
#include "terminal/terminal.h"

namespace {

std::string Folder = ".";
int KeysRead = 0;

void WriteFileAtomically(const std::string& name, const std::string& text) {
    std::string path = Folder + "/" + name;
    std::string temporary = path + ".tmp";
    FILE* file = std::fopen(temporary.c_str(), "wb");
    if (!file) EndWithReport("e2e_probe: cannot write " + temporary, 1);
    std::fwrite(text.data(), 1, text.size(), file);
    std::fclose(file);
    std::rename(temporary.c_str(), path.c_str());
}

void AppendToFile(const std::string& name, const std::string& text) {
    std::string path = Folder + "/" + name;
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) EndWithReport("e2e_probe: cannot write " + path, 1);
    [[maybe_unused]] ssize_t written = write(fd, text.data(), text.size());
    close(fd);
}

// The golden screen format of the tests, with the cursor after it.
void DumpModel(const std::string& name) {
    const TextScreen& s = Screen();
    std::string out = ScreenAsGoldenText();
    out += "-- cursor\n" + std::to_string(s.CursorRow) + " " + std::to_string(s.CursorColumn) + " " +
           (s.CursorVisible ? "shown" : "hidden") + "\n";
    WriteFileAtomically(name, out);
}

void PrintAt(int row, int column, int foreground, int background, const std::string& text) {
    Locate(row, column);
    SetColours(foreground, background);
    PrintText(text);
}

std::string Padded(std::string text, size_t width) {
    text.resize(width, ' ');
    return text;
}

std::string KeyCodes(const std::string& key) {
    std::string codes;
    for (unsigned char c : key) codes += (codes.empty() ? "" : " ") + std::to_string(c);
    return codes;
}

void ShowKeyCount(const std::string& last) {
    PrintAt(20, 1, 14, 0, Padded("Last key: " + last, 40));
    PrintAt(22, 1, 10, 0, Padded("Keys read: " + std::to_string(KeysRead), 40));
}

void DrawPattern() {
    SetColours(7, 0);
    SetScrollBand(1, Screen().Rows - 1);
    ClearBand();
    PrintAt(1, 1, 15, 1, Padded("bvconfig e2e probe", 80));
    // Every glyph once, and with it every foreground (blinking ones too) on every background.
    for (int code = 0; code < 256; ++code) {
        Locate(2 + code / 64, 1 + code % 64);
        SetColours(code % 32, code / 32);
        PrintGlyph(static_cast<unsigned char>(code));
    }
    for (int colour = 0; colour < 16; ++colour) {
        std::string label = "fg" + std::string(colour < 10 ? "0" : "") + std::to_string(colour) + " ";
        PrintAt(7, 1 + colour * 5, colour, 0, label);
        PrintAt(8, 1 + colour * 5, 16 + colour, 0, label);
    }
    for (int background = 0; background < 8; ++background)
        PrintAt(9, 1 + background * 10, 15 - background, background, Padded("bg" + std::to_string(background), 10));
    // Bytes that a terminal would take as controls: here they are glyphs like any other.
    PrintAt(11, 1, 7, 0, "BEL\x07 TAB\t CR\r LF\n ESC\x1b[31m BS\x08 DEL\x7f CSI\x9b NUL");
    PrintGlyph(0);
    PrintText(" end");
    PrintAt(12, 1, 7, 0, "OSC\x1b]2;e2e title\x07 DCS\x1bP+q544e\x1b\\ C1\x85\x8d\x90 end");
    // The row below the band, filled up to its last column.
    PrintAt(Screen().Rows, 1, 11, 0, Padded("bottom row, outside the scrolling band", 79) + "|");
    ShowKeyCount("none");
    Locate(20, 40);
    ShowCursor(true);
}

void EndProbe() {
    PrintAt(24, 1, 28, 0, "\xfe");
    SetForeground(15);
    PrintText(" Exiting e2e probe");
    SetForeground(7);
    PrintLineEnd();
    DumpModel("final.screen");
    EndProgram(0);
}

void PrintUntilKey() {
    SetColours(7, 0);
    SetScrollBand(12, 18);
    Locate(12, 1);
    long lines = 0;
    std::string key;
    while (key.empty()) {
        PrintText("busy line " + std::to_string(++lines));
        PrintLineEnd();
        key = ReadKey();
    }
    SetScrollBand(1, Screen().Rows - 1);
    AppendToFile("keys", KeyCodes(key) + "\n");
    ++KeysRead;
    WriteFileAtomically("busy", std::to_string(lines) + "\n");
    ShowKeyCount("busy " + std::to_string(lines));
}

void React(const std::string& key) {
    if (key == "m") DumpModel("model.screen");
    else if (key == "q") EndProbe();
    else if (key == "e") {
        DumpModel("final.screen");
        EndWithReport("e2e_probe: ended with a report", 1);
    } else if (key == "x") {
        DumpModel("final.screen");
        throw std::runtime_error("an unexpected failure");
    }
    else if (key == "b") {
        SetToneBackground(true);
        for (int tone = 0; tone < 4; ++tone) PlayTone(tone % 2 ? 600 : 900, 1);
    } else if (key == "t") {
        SetToneBackground(false);
        PlayTone(440, 2);
    } else if (key == "l") PrintUntilKey();
    else if (key == "h") ShowCursor(false);
    else if (key == "s") ShowCursor(true);
    else if (key == "r") DrawPattern();
}

void Probe() {
    DrawPattern();
    for (;;) {
        std::string key = ReadKey();
        if (key.empty()) {
            AwaitEvent();
            continue;
        }
        AppendToFile("keys", KeyCodes(key) + "\n");
        ++KeysRead;
        ShowKeyCount(KeyCodes(key));
        Locate(20, 40);
        React(key);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1) Folder = argv[1];
    return RunOnTerminal(Probe);
}
