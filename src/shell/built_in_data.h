// The data built into the program: month names, first names, surnames and
// taglines, one sequence of 907 items read in this order. They are kept as
// lines of comma-separated entries and handed out one item at a time, so
// start-up can grow its progress bars between items.
#pragma once
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

inline constexpr std::size_t MonthNameCount = 12;
inline constexpr std::size_t FirstNameCount = 290;
inline constexpr std::size_t SurnameCount = 390;
inline constexpr std::size_t TaglineCount = 215;
inline constexpr std::size_t BuiltInItemCount = MonthNameCount + FirstNameCount + SurnameCount + TaglineCount;

// Where the next item starts: a stored line and a byte in it.
struct BuiltInReader {
    std::size_t Line = 0;
    std::size_t Position = 0;
};

// The next item of the sequence; the reader moves past it. Empty once all 907
// have been read.
std::string ReadBuiltInItem(BuiltInReader& reader);

// The stored lines, entries separated by commas.
std::span<const std::string_view> BuiltInLines();
