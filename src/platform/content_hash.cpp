#include "platform/content_hash.h"

#include <openssl/evp.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <vector>

namespace {

struct DigestContext {
    DigestContext() : Context(EVP_MD_CTX_new()) {
        if (Context) EVP_DigestInit_ex(Context, EVP_sha256(), nullptr);
    }
    ~DigestContext() { EVP_MD_CTX_free(Context); }
    DigestContext(const DigestContext&) = delete;
    DigestContext& operator=(const DigestContext&) = delete;
    EVP_MD_CTX* Context;
};

std::string Finish(DigestContext& digest) {
    unsigned char bytes[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_DigestFinal_ex(digest.Context, bytes, &length);
    static const char Hex[] = "0123456789abcdef";
    std::string text;
    for (unsigned int i = 0; i < length; ++i) {
        text += Hex[bytes[i] >> 4];
        text += Hex[bytes[i] & 15];
    }
    return text;
}

}  // namespace

std::string ContentHash(std::string_view bytes) {
    DigestContext digest;
    EVP_DigestUpdate(digest.Context, bytes.data(), bytes.size());
    return Finish(digest);
}

int FileRangeHash(int fd, std::uint64_t from, std::uint64_t to, std::string& hash) {
    DigestContext digest;
    std::vector<char> buffer(1 << 16);
    for (std::uint64_t at = from; at < to;) {
        size_t want = static_cast<size_t>(std::min<std::uint64_t>(buffer.size(), to - at));
        ssize_t n = pread(fd, buffer.data(), want, static_cast<off_t>(at));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return errno;
        if (n == 0) return EIO;
        EVP_DigestUpdate(digest.Context, buffer.data(), static_cast<size_t>(n));
        at += static_cast<std::uint64_t>(n);
    }
    hash = Finish(digest);
    return 0;
}
