#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "platform/files.h"
#include "platform/program_end.h"
#include "support/temp_directory.h"

namespace {

class FilesTest : public ::testing::Test {
protected:
    void SetUp() override { scratch = EnterScratchDirectory(); }
    void TearDown() override {
        ClearFileFaults();
        LeaveScratchDirectory(scratch);
    }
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

TEST_F(FilesTest, ACrLfSplitByTheReadBufferIsOneLineEnd) {
    std::string first(64 * 1024 - 1, 'a');
    WriteFileBytes("T.TXT", first + "\r\nb\r\n");
    auto lines = ReadAll("T.TXT", 100000);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1], "b");
}

TEST_F(FilesTest, DoorFilesAreMatchedIgnoringCase) {
    WriteFileBytes("brivelle.cfg", "x");
    EXPECT_EQ(DoorFilePath("BRIVELLE.CFG"), "brivelle.cfg");
    EXPECT_EQ(DoorFilePath("BRIVELLE.DAT"), "BRIVELLE.DAT");
    ReplaceFileLines("BRIVELLE.CFG", {"MS:600"});
    EXPECT_EQ(ReadFileBytes("brivelle.cfg"), "MS:600\r\n");
    EXPECT_FALSE(FileExists("BRIVELLE.CFG"));
}

TEST_F(FilesTest, TheExistenceTestDeletesAnEmptyFileAndCreatesNothing) {
    EXPECT_FALSE(DoorFileHasContent("BRIVELLE.CFG"));
    EXPECT_FALSE(FileExists("BRIVELLE.CFG"));
    WriteFileBytes("BRIVELLE.CFG", "");
    EXPECT_FALSE(DoorFileHasContent("BRIVELLE.CFG"));
    EXPECT_FALSE(FileExists("BRIVELLE.CFG"));
    WriteFileBytes("BRIVELLE.CFG", "x");
    EXPECT_TRUE(DoorFileHasContent("BRIVELLE.CFG"));
}

TEST_F(FilesTest, ADirectoryInPlaceOfADoorFileIsReported) {
    std::filesystem::create_directory("BRIVELLE.CFG");
    try {
        DoorFileHasContent("BRIVELLE.CFG");
        FAIL() << "no report";
    } catch (const ProgramEnd& end) {
        EXPECT_NE(end.Status, 0);
        EXPECT_NE(end.Report.find("BRIVELLE.CFG"), std::string::npos);
        EXPECT_NE(end.Report.find("directory"), std::string::npos);
    }
    EXPECT_TRUE(std::filesystem::is_directory("BRIVELLE.CFG"));
}

TEST_F(FilesTest, ReplacingWritesCrLfLinesAndKeepsPermissions) {
    WriteFileBytes("BRIVELLE.DAT", "old\r\n");
    chmod("BRIVELLE.DAT", 0640);
    ReplaceFileLines("BRIVELLE.DAT", {"one", "two"});
    EXPECT_EQ(ReadFileBytes("BRIVELLE.DAT"), "one\r\ntwo\r\n");
    struct stat info {};
    stat("BRIVELLE.DAT", &info);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
    ReplaceFileLines("BRIVELLE.DAT", {});
    EXPECT_EQ(ReadFileBytes("BRIVELLE.DAT"), "");
}

TEST_F(FilesTest, AFailedRewriteLeavesTheOldFileAndNoTemporaryFile) {
    const struct {
        FileStep Step;
        int Error;
    } cases[] = {
        {FileStep::Open, EACCES}, {FileStep::Write, ENOSPC}, {FileStep::Sync, EIO}, {FileStep::Rename, EROFS},
    };
    for (const auto& c : cases) {
        WriteFileBytes("BRIVELLE.DAT", "old\r\n");
        InjectFileFault(c.Step, c.Error);
        try {
            ReplaceFileLines("BRIVELLE.DAT", {"new"});
            FAIL() << "no report for step " << static_cast<int>(c.Step);
        } catch (const ProgramEnd& end) {
            EXPECT_EQ(end.Status, 1);
            EXPECT_NE(end.Report.find("BRIVELLE.DAT"), std::string::npos);
            EXPECT_NE(end.Report.find(std::strerror(c.Error)), std::string::npos) << end.Report;
        }
        EXPECT_EQ(ReadFileBytes("BRIVELLE.DAT"), "old\r\n");
        int entries = 0;
        for (auto& entry : std::filesystem::directory_iterator(".")) {
            (void)entry;
            ++entries;
        }
        EXPECT_EQ(entries, 1) << "a temporary file was left behind";
    }
}

TEST_F(FilesTest, ASaveRemovesTheLeftoversOfAnInterruptedOne) {
    WriteFileBytes(".BRIVELLE.DAT.a1B2c3", "half");
    WriteFileBytes(".BRIVELLE.DAT.young1", "running");
    WriteFileBytes(".BRIVELLE.CFG.Zz9yY8", "other file");
    WriteFileBytes(".BRIVELLE.DAT.toolong7", "not ours");
    struct timespec old[2] = {{time(nullptr) - 3600, 0}, {time(nullptr) - 3600, 0}};
    for (const char* name : {".BRIVELLE.DAT.a1B2c3", ".BRIVELLE.CFG.Zz9yY8", ".BRIVELLE.DAT.toolong7"})
        utimensat(AT_FDCWD, name, old, 0);
    ReplaceFileLines("BRIVELLE.DAT", {"new"});
    EXPECT_FALSE(FileExists(".BRIVELLE.DAT.a1B2c3"));
    EXPECT_TRUE(FileExists(".BRIVELLE.DAT.young1")) << "a save may still be writing it";
    EXPECT_TRUE(FileExists(".BRIVELLE.CFG.Zz9yY8")) << "only the saved file's leftovers go";
    EXPECT_TRUE(FileExists(".BRIVELLE.DAT.toolong7"));
    EXPECT_EQ(ReadFileBytes("BRIVELLE.DAT"), "new\r\n");
}

TEST_F(FilesTest, ARewriteInAReadOnlyDirectoryIsReported) {
    if (geteuid() == 0) GTEST_SKIP() << "root may write anywhere";
    WriteFileBytes("BRIVELLE.DAT", "old\r\n");
    chmod(".", 0555);
    EXPECT_THROW(ReplaceFileLines("BRIVELLE.DAT", {"new"}), ProgramEnd);
    chmod(".", 0755);
    EXPECT_EQ(ReadFileBytes("BRIVELLE.DAT"), "old\r\n");
}

}  // namespace
