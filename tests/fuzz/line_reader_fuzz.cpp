// The line reader under every reader of the program: any bytes, placed so that
// they straddle the reader's chunks, come back as the lines a CR LF, LF
// or CR ends, each cut to what the consumer keeps, and Consumed counts them.
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "platform/line_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    EnterFuzzDirectory();
    if (size < 2) return 0;
    // First byte: how far before a chunk's end the input starts; second: how much a line keeps.
    size_t before_boundary = data[0] % 64;
    size_t keep = data[1] % 4 == 0 ? 80 : data[1] % 4 == 1 ? 255 : data[1] % 4 == 2 ? 1 : 100000;
    std::string tail(reinterpret_cast<const char*>(data + 2), size - 2);
    size_t filler = data[0] >= 128 ? 0 : LineReaderChunk - std::min(before_boundary, LineReaderChunk);
    std::string bytes = std::string(filler, 'f') + tail;
    WriteWholeFile("LINES.TXT", bytes);

    std::vector<std::string> expected = SplitDoorLines(bytes);
    LineReader reader;
    FuzzCheck(OpenLineReader(reader, "LINES.TXT") == 0, "the file opens");
    std::string line;
    size_t count = 0;
    while (ReadLine(reader, line, keep)) {
        FuzzCheck(count < expected.size(), "no more lines than the file has", tail);
        FuzzCheck(line == expected[count].substr(0, keep), "a line as it was written, cut to what is kept", tail);
        ++count;
    }
    FuzzCheck(count == expected.size(), "every line is read", tail);
    FuzzCheck(reader.Consumed == bytes.size(), "every byte is consumed", tail);
    FuzzCheck(!ReadLine(reader, line, keep), "the end stays the end", tail);
    CloseLineReader(reader);
    return 0;
}
