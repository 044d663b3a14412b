/*
 * Writes a finished text to a descriptor, going on after partial writes, and turns the outcome
 * into an exit status.
 */
#include "cli/cli_output.h"

#include <unistd.h>

#include <cerrno>

#include "cli/cli_status.h"
#include "platform/file_errors.h"

OutputWritten WriteWholeOutput(int descriptor, std::string_view text, int& error) {
    error = 0;
    size_t done = 0;
    while (done < text.size()) {
        ssize_t written = write(descriptor, text.data() + done, text.size() - done);
        // A signal that came before any byte was written is no failure; the same rest is tried
        // again.
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            // A write of 0 bytes sets no errno, so EIO stands in for it; retrying could loop
            // forever.
            error = written < 0 ? errno : EIO;
            return error == EPIPE ? OutputWritten::ReaderGone : OutputWritten::Failed;
        }
        done += static_cast<size_t>(written);
    }
    return OutputWritten::All;
}

// `status` survives only a complete write, so a finding of check is still reported as 1.
int WriteCommandOutput(int descriptor, std::string_view text, std::ostream& err, int status) {
    int error = 0;
    switch (WriteWholeOutput(descriptor, text, error)) {
        case OutputWritten::All: return status;
        // A reader that stopped reading (`| head -1`) wants no more and no word of it.
        case OutputWritten::ReaderGone: return ExitStatus::FileError;
        case OutputWritten::Failed: break;
    }
    PrintMessage(err, "cannot write the output: " + FileErrorText(error));
    return ExitStatus::FileError;
}
