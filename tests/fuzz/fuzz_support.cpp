/*
 * Gives a fuzz target a scratch directory to work in, one console record for the whole process,
 * and a check that aborts when it fails. EnterFuzzDirectory has to run before the file helpers,
 * because they take names relative to the current directory and its first call changes that.
 * Directory and console both outlive a single input, so a target must reset whatever it relies on.
 * The two line splitters work on bytes already in memory: one takes any line end, the other
 * demands CR LF.
 */
#include "fuzz_support.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/simulation.h"

namespace {

// Empty until the directory exists, so it also tells whether EnterFuzzDirectory has already run.
std::string ScratchPath;

void RemoveScratch() {
    std::error_code ignored;
    if (!ScratchPath.empty()) std::filesystem::remove_all(ScratchPath, ignored);
}

}  // namespace

Console& FuzzConsole() {
    static Console console;
    return console;
}

void EnterFuzzDirectory() {
    if (!ScratchPath.empty()) return;
    static SimulatedPlatform simulation;  // for the whole run of the fuzzer
    std::string base = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : std::filesystem::temp_directory_path().string();
    std::string pattern = base + "/bvconfig-fuzz.XXXXXX";
    // mkdtemp overwrites the six X in place, so pattern holds the real name afterwards.
    if (!mkdtemp(pattern.data())) {
        std::perror("mkdtemp");
        std::abort();
    }
    ScratchPath = pattern;
    std::filesystem::current_path(ScratchPath);
    // Exit handlers do not run on abort, so a failed check leaves the directory and its files
    // behind.
    std::atexit(RemoveScratch);
}

std::vector<std::string> StrayEntries(std::string_view keep) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator("."))
        if (entry.path().filename().string() != keep) names.push_back(entry.path().filename().string());
    return names;
}

void WriteWholeFile(const std::string& name, std::string_view bytes) {
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    FuzzCheck(static_cast<bool>(out), "the scratch file could be written", name);
}

std::string ReadWholeFile(const std::string& name, bool& exists) {
    std::ifstream in(name, std::ios::binary);
    exists = static_cast<bool>(in);
    std::stringstream content;
    if (exists) content << in.rdbuf();
    return content.str();
}

std::vector<std::string> SplitDoorLines(std::string_view bytes) {
    std::vector<std::string> lines;
    std::string line;
    for (size_t i = 0; i < bytes.size(); ++i) {
        char c = bytes[i];
        if (c != '\r' && c != '\n') {
            line += c;
            continue;
        }
        // Without this skip, the LF of "a\r\nb" would end a second, empty line.
        if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
        lines.push_back(line);
        line.clear();
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

std::vector<std::string> SplitWrittenLines(std::string_view bytes, bool& exact) {
    std::vector<std::string> lines;
    exact = true;
    size_t start = 0;
    for (size_t end; (end = bytes.find("\r\n", start)) != std::string_view::npos; start = end + 2)
        lines.emplace_back(bytes.substr(start, end - start));
    // For "a\r\nb" start stops at 3 of 4 bytes: exact turns false and "b" is not among the lines.
    // Empty input gives no lines and stays exact.
    if (start != bytes.size()) exact = false;
    for (const std::string& line : lines)
        if (line.find_first_of("\r\n") != std::string::npos) exact = false;
    return lines;
}

void FuzzCheck(bool holds, const char* what, std::string_view detail) {
    if (holds) return;
    std::fprintf(stderr, "fuzz check failed: %s", what);
    // The length is passed along because a string_view need not end in a NUL.
    if (!detail.empty()) std::fprintf(stderr, " [%.*s]", static_cast<int>(detail.size()), detail.data());
    std::fprintf(stderr, "\n");
    std::abort();
}
