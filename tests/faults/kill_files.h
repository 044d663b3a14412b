// What the kill tests read back from the door directory after a kill.
#pragma once
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

inline std::string ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    return content.str();
}

// Hidden files (a journal) a save interrupted by a kill left beside the door file.
inline int Leftovers(const std::filesystem::path& directory, const std::string& file = "BRIVELLE.DAT") {
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(directory))
        if (entry.path().filename().string().rfind("." + file + ".", 0) == 0) ++count;
    return count;
}
