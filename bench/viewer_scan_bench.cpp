// The viewer's text scanning alone (src/textscan), without the file system or
// a screen: a file's first 16 MB are read into memory and marked 64 kB at a
// time, as the viewer marks each read, each buffer first copied where a read
// would put it. Prints the nanoseconds a 64-byte word of marking takes (the
// copy taken off), the least of several rounds in the CPU time of the
// process, so a busy moment of a shared machine counts as little as it can; then the same for each narrower form
// (or for the one of WIDTH bytes alone: 64, 32 or 16).
//   viewer_scan_bench FILE KEYWORD [ROUNDS [WIDTH]]
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "textscan/keyword.h"
#include "textscan/line_marks.h"
#include "textscan/scan_width_testing.h"
#include "textscan/scan_width.h"

namespace {

constexpr size_t Chunk = 64 * 1024;
constexpr size_t Longest = 80;  // as the viewer keeps a line

double CpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// Seconds of one pass over `text`, a chunk at a time: copied, and marked when `mark`.
double Pass(int width, const std::vector<char>& text, std::vector<char>& buffer, const KeywordSearch& keyword,
            bool mark, LineMarks& marks, size_t& lines) {
    const double start = CpuSeconds();
    lines = 0;
    for (size_t at = 0; at < text.size(); at += Chunk) {
        size_t length = std::min(Chunk, text.size() - at);
        std::memcpy(buffer.data(), text.data() + at, length);
        if (mark) {
            MarkLinesOfWidth(width, buffer.data(), length, keyword, Longest, marks);
            lines += marks.Ranks.back();
        }
    }
    return CpuSeconds() - start;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: viewer_scan_bench FILE KEYWORD [ROUNDS [WIDTH]]\n");
        return 2;
    }
    const int rounds = argc > 3 ? std::max(1, std::atoi(argv[3])) : 15;
    const int only = argc > 4 ? std::atoi(argv[4]) : 0;
    std::FILE* in = std::fopen(argv[1], "rb");
    if (!in) {
        std::perror(argv[1]);
        return 1;
    }
    std::vector<char> text(16 * 1024 * 1024);
    text.resize(std::fread(text.data(), 1, text.size(), in));
    std::fclose(in);
    std::vector<char> buffer(Chunk + MarkSlack, ' ');
    KeywordSearch keyword = PrepareKeywordSearch(argv[2]);
    LineMarks marks;
    const double words = static_cast<double>(text.size()) / 64;
    for (int width : {64, 32, 16}) {
        if (width > ScanWidth() || (only != 0 && width != only)) continue;
        double copy = 1e9, marked = 1e9;
        size_t lines = 0;
        for (int round = 0; round < rounds; ++round) {
            copy = std::min(copy, Pass(width, text, buffer, keyword, false, marks, lines));
            marked = std::min(marked, Pass(width, text, buffer, keyword, true, marks, lines));
        }
        std::printf("%2d-byte form: %.2f ns a word (%.1f GB/s), %zu lines\n", width, (marked - copy) * 1e9 / words,
                    words * 64 / (marked - copy) / 1e9, lines);
    }
    return 0;
}
