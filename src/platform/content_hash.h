// A strong hash of bytes (SHA-256), for the journal of a rewrite: what it
// cannot keep of a long file's old content it keeps as this.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

// The 64 hex digits of the bytes' SHA-256.
std::string ContentHash(std::string_view bytes);
// The same of `fd`'s bytes from `from` up to `to`, read a piece at a time;
// 0, or the errno of a failed read (a file shorter than `to`: EIO).
int FileRangeHash(int fd, std::uint64_t from, std::uint64_t to, std::string& hash);
