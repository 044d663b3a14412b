// screen_svg SCREEN SVG: draws one golden screen as an SVG picture.
#include <fstream>
#include <iostream>
#include <string>

#include "screen_file.h"
#include "svg_writer.h"

// Returns 2 for wrong usage and 1 when reading or writing fails. The output is opened only after
// the screen has been read, so bad input leaves an existing picture untouched.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: screen_svg SCREEN_FILE SVG_FILE\n";
        return 2;
    }
    std::string input = argv[1];
    ScreenFile screen;
    std::string problem = ReadScreenFile(input, screen);
    if (!problem.empty()) {
        std::cerr << "screen_svg: " << input << ": " << problem << "\n";
        return 1;
    }
    // Without a slash, npos + 1 wraps to 0 and the whole name is kept.
    std::string title = input.substr(input.find_last_of('/') + 1);
    title = title.substr(0, title.rfind(".screen"));
    std::ofstream out(argv[2], std::ios::binary);
    WriteScreenSvg(screen, "bvconfig: " + title, out);
    // Closing flushes the buffer, so the test below also catches late write errors.
    out.close();
    if (!out) {
        std::cerr << "screen_svg: cannot write " << argv[2] << "\n";
        return 1;
    }
    return 0;
}
