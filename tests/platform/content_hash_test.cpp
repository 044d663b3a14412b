#include <gtest/gtest.h>

#include <fcntl.h>
#include <cerrno>
#include <unistd.h>

#include <string>

#include "platform/content_hash.h"
#include "support/temp_directory.h"

// The journal judges a long file by this hash: it must be SHA-256 itself, and a
// range of a file must hash as the same bytes in memory do.
TEST(ContentHashTest, IsSha256OfTheBytesAndOfAFilesRange) {
    EXPECT_EQ(ContentHash(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(ContentHash("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");

    ScratchDirectory scratch = EnterScratchDirectory();
    std::string bytes;
    for (int i = 0; i < 200000; ++i) bytes += static_cast<char>('a' + i % 26);
    int fd = open("f", O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    std::string hash;
    EXPECT_EQ(FileRangeHash(fd, 70000, 200000, hash), 0);
    EXPECT_EQ(hash, ContentHash(std::string_view(bytes).substr(70000)));
    EXPECT_EQ(FileRangeHash(fd, 0, 200001, hash), EIO) << "a file shorter than the range";
    close(fd);
    LeaveScratchDirectory(scratch);
}
