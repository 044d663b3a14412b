// What the fuzz targets share: a scratch door directory, the simulated machine,
// the reader's own idea of lines, and a check that stops the run on a fault.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "shell/console.h"

// Once per process: the simulated platform and an empty scratch directory made
// the current one (on tmpfs when there is one, since every rewrite is fsynced).
void EnterFuzzDirectory();
// The console record of the process's runs: a fuzz target gets no other place to keep it.
Console& FuzzConsole();

// Names in the current directory other than `keep`: a temporary file left behind.
std::vector<std::string> StrayEntries(std::string_view keep);

void WriteWholeFile(const std::string& name, std::string_view bytes);
// The bytes of the file; `exists` false when there is none.
std::string ReadWholeFile(const std::string& name, bool& exists);

// Lines as the door reads them: ended by CR LF, LF or CR; a last line without
// an end counts when it holds something.
std::vector<std::string> SplitDoorLines(std::string_view bytes);

// Lines as the door writes them: every one ended by CR LF. `exact` is false
// when the bytes do not have that form.
std::vector<std::string> SplitWrittenLines(std::string_view bytes, bool& exact);

// Prints what broke and aborts, so libFuzzer keeps the input as a crash.
void FuzzCheck(bool holds, const char* what, std::string_view detail = {});
