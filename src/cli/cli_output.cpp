#include "cli/cli_output.h"

#include <unistd.h>

#include <cerrno>

#include "cli/cli_status.h"
#include "platform/file_errors.h"

int WriteCommandOutput(int descriptor, std::string_view text, std::ostream& err, int status) {
    size_t done = 0;
    while (done < text.size()) {
        ssize_t written = write(descriptor, text.data() + done, text.size() - done);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            // A reader that stopped reading (`| head -1`) wants no more and no word of it.
            if (written < 0 && errno != EPIPE) PrintMessage(err, "cannot write the output: " + FileErrorText(errno));
            return ExitStatus::FileError;
        }
        done += static_cast<size_t>(written);
    }
    return status;
}
