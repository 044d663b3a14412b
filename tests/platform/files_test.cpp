/*
 * Writes files into a scratch directory and reads them back through the line reader, checking
 * where lines end, how much of a long line is kept and how many bytes count as consumed. A last
 * test looks a door file up under another case. The fixture enters the scratch directory before
 * each test and leaves it after, so bare names such as T.TXT land there.
 */
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "platform/file_faults.h"
#include "platform/files.h"
#include "platform/line_reader.h"
#include "platform/program_end.h"
#include "support/temp_directory.h"

namespace {

class FilesTest : public ::testing::Test {
protected:
    void SetUp() override { scratch = EnterScratchDirectory(); }
    void TearDown() override { LeaveScratchDirectory(scratch); }
    FileFaultsInjected Faults;
    // Keeps at most `keep` characters per line; the default exceeds every line in the table test.
    std::vector<std::string> ReadAll(const std::string& name, size_t keep = 1000) {
        LineReader reader;
        EXPECT_EQ(OpenLineReader(reader, name), 0);
        std::vector<std::string> lines;
        std::string line;
        while (ReadLine(reader, line, keep)) lines.push_back(line);
        CloseLineReader(reader);
        return lines;
    }
    ScratchDirectory scratch;
};

// A lone LF gives one empty line while an empty file gives none, and LF then CR count as two ends.
// The explicit length 5 keeps the NUL inside the text.
TEST_F(FilesTest, LinesEndAtCrLfLfOrCr) {
    const struct {
        std::string Bytes;
        std::vector<std::string> Lines;
    } cases[] = {
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\nb", {"a", "b"}},
        {"a\rb\r", {"a", "b"}},
        {"a\r\n\r\nb", {"a", "", "b"}},
        {"\n", {""}},
        {"", {}},
        {"a\n\rb", {"a", "", "b"}},
        {std::string("x\0y\r\n", 5), {std::string("x\0y", 3)}},
    };
    for (const auto& c : cases) {
        WriteFileBytes("T.TXT", c.Bytes);
        EXPECT_EQ(ReadAll("T.TXT"), c.Lines) << c.Bytes;
    }
}

// The cut-off rest still counts as consumed: 2 for "ab", 300000, 2 for CR LF and 6 for the second
// line.
TEST_F(FilesTest, ALongLineCostsOnlyWhatIsKept) {
    std::string huge(300000, 'x');
    WriteFileBytes("T.TXT", "ab" + huge + "\r\nnext\r\n");
    LineReader reader;
    ASSERT_EQ(OpenLineReader(reader, "T.TXT"), 0);
    std::string line;
    ASSERT_TRUE(ReadLine(reader, line, 5));
    EXPECT_EQ(line, "abxxx");
    ASSERT_TRUE(ReadLine(reader, line, 5));
    EXPECT_EQ(line, "next");
    EXPECT_EQ(reader.Consumed, huge.size() + 2 + 2 + 6);
    EXPECT_FALSE(ReadLine(reader, line, 5));
    CloseLineReader(reader);
}

// The 65535 letters put CR on the last byte of the first 64 KiB and LF just after it. Taken as two
// ends, they would give a third, empty line.
TEST_F(FilesTest, ACrLfSplitByTheReadBufferIsOneLineEnd) {
    std::string first(64 * 1024 - 1, 'a');
    WriteFileBytes("T.TXT", first + "\r\nb\r\n");
    auto lines = ReadAll("T.TXT", 100000);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1], "b");
}

// A name with no match on disk comes back as asked.
TEST_F(FilesTest, DoorFilesAreMatchedIgnoringCase) {
    WriteFileBytes("brivelle.cfg", "x");
    EXPECT_EQ(DoorFilePath("BRIVELLE.CFG"), "brivelle.cfg");
    EXPECT_EQ(DoorFilePath("BRIVELLE.DAT"), "BRIVELLE.DAT");
}

}  // namespace
