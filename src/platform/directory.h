// The current directory as the file system gives it: its path, its entries and
// the free space of its file system, for the screens that list it.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct DirectoryEntry {
    std::string Name;        // as the file system holds it (UTF-8)
    bool Directory = false;  // a directory, or a link to one
};

// The entries in the order the file system gives them, "." and ".." included;
// none when the directory cannot be read.
std::vector<DirectoryEntry> CurrentDirectoryEntries();

std::string CurrentDirectoryPath();
// Bytes the current directory's file system has free for the user.
std::uint64_t FreeBytes();
