/*
 * Gives a test its own current directory, so that relative file names land there, and removes it
 * afterwards. Enter and leave form a pair through the struct, which keeps the way back.
 */
#include "support/temp_directory.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

ScratchDirectory EnterScratchDirectory() {
    ScratchDirectory scratch;
    scratch.Previous = std::filesystem::current_path().string();
    std::string pattern = (std::filesystem::temp_directory_path() / "bvconfig-test.XXXXXX").string();
    // The six X's are replaced in place, so pattern then holds the real path.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    scratch.Path = pattern;
    std::filesystem::current_path(scratch.Path);
    return scratch;
}

void LeaveScratchDirectory(ScratchDirectory& scratch) {
    std::filesystem::current_path(scratch.Previous);
    std::error_code ignored;
    // A test may have taken rights away from the directory; the owner's are restored first, as
    // removal needs them. Errors in either step do not fail the test.
    std::filesystem::permissions(scratch.Path, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(scratch.Path, ignored);
}

void WriteFileBytes(const std::string& name, const std::string& bytes) {
    std::ofstream(name, std::ios::binary) << bytes;
}

std::string ReadFileBytes(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    return content.str();
}

bool FileExists(const std::string& name) { return std::filesystem::exists(name); }
