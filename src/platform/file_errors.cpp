/*
 * Turns a file's mode into an error code and an error code into its text; the program's own codes
 * are negative, so they never meet errno's positive values.
 */
#include "platform/file_errors.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

std::string FileErrorText(int error) {
    switch (error) {
        case NotRegularFifo: return "Not a regular file (a FIFO)";
        case NotRegularDevice: return "Not a regular file (a device)";
        case NotRegularOther: return "Not a regular file";
    }
    return std::strerror(error);
}

int NotRegularError(unsigned mode) {
    if (S_ISREG(mode)) return 0;
    if (S_ISDIR(mode)) return EISDIR;
    if (S_ISFIFO(mode)) return NotRegularFifo;
    if (S_ISCHR(mode) || S_ISBLK(mode)) return NotRegularDevice;
    return NotRegularOther;
}
