// A command's results reach standard output in one piece when it is done, so
// that a write that fails (a full disk, a closed pipe) is never taken for success.
#pragma once
#include <ostream>
#include <string_view>

enum class OutputWritten { All, ReaderGone, Failed };
// Writes all of `text`; `error` is the errno of a failure.
OutputWritten WriteWholeOutput(int descriptor, std::string_view text, int& error);

// Writes `text` to `descriptor`; the exit status: `status` when all of it was
// written, else 74, with "bvconfig: cannot write the output: REASON" on `err`,
// except for a closed pipe, which ends quietly as it does for every Unix tool.
int WriteCommandOutput(int descriptor, std::string_view text, std::ostream& err, int status);
