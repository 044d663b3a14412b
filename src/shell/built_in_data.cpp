/*
 * Hands out comma-separated entries one per call; the reader holds the whole position, so a fresh
 * one starts the sequence again.
 */
#include "shell/built_in_data.h"

#include <algorithm>

std::string ReadBuiltInItem(BuiltInReader& reader) {
    const std::span<const std::string_view> lines = BuiltInLines();
    if (reader.Line >= lines.size()) return {};
    const std::string_view line = lines[reader.Line];
    const std::size_t start = std::min(reader.Position, line.size());
    const std::size_t comma = line.find(',', start);
    if (comma == std::string_view::npos) {
        // The line's last entry: the next item starts the next line.
        ++reader.Line;
        reader.Position = 0;
        return std::string(line.substr(start));
    }
    // From "Jan,Feb" the first call returns "Jan" and leaves Position at 4, on the F.
    reader.Position = comma + 1;
    return std::string(line.substr(start, comma - start));
}
