/*
 * Feeds bytes to SHA-256, from memory in one go or from a descriptor through a 64 KiB buffer; both
 * ways end in the same hex text step.
 */
#include "platform/content_hash.h"

#include <sha2.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

namespace {

// SHA256End writes the 64 hex digits in lower case and a NUL.
std::string Finish(SHA2_CTX& digest) {
    char text[SHA256_DIGEST_STRING_LENGTH];
    SHA256End(&digest, text);
    return text;
}

}  // namespace

std::string ContentHash(std::string_view bytes) {
    SHA2_CTX digest;
    SHA256Init(&digest);
    SHA256Update(&digest, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    return Finish(digest);
}

int FileRangeHash(int fd, std::uint64_t from, std::uint64_t to, std::string& hash) {
    SHA2_CTX digest;
    SHA256Init(&digest);
    std::vector<char> buffer(1 << 16);
    for (std::uint64_t at = from; at < to;) {
        // Of 100000 bytes the first turn asks for 65536 and, if all of them came, the second for
        // 34464.
        size_t want = static_cast<size_t>(std::min<std::uint64_t>(buffer.size(), to - at));
        ssize_t n = pread(fd, buffer.data(), want, static_cast<off_t>(at));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return errno;
        if (n == 0) return EIO;
        SHA256Update(&digest, reinterpret_cast<const uint8_t*>(buffer.data()), static_cast<size_t>(n));
        at += static_cast<std::uint64_t>(n);
    }
    // Set only on success: after a failed read the caller's text is unchanged.
    hash = Finish(digest);
    return 0;
}
