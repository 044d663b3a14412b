// Each test that touches files runs in a fresh directory of its own.
#pragma once
#include <string>
#include <vector>

struct ScratchDirectory {
    std::string Path;
    std::string Previous;
};

// Creates a temporary directory and makes it the current directory.
ScratchDirectory EnterScratchDirectory();
// Back to the previous directory; the scratch one is removed.
void LeaveScratchDirectory(ScratchDirectory& scratch);

void WriteFileBytes(const std::string& name, const std::string& bytes);
std::string ReadFileBytes(const std::string& name);
bool FileExists(const std::string& name);
