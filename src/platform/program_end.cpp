/*
 * Ends the program by throwing ProgramEnd, so destructors on the way to the catcher still run; a
 * catch-all handler in between would stop the ending, and a call from a noexcept function would
 * terminate at once.
 */
#include "platform/program_end.h"

#include <csignal>

#include "platform/exit_status.h"
#include "platform/file_errors.h"

void EndProgram(int status) { throw ProgramEnd{status, {}, 0}; }

void EndWithReport(std::string report, int status) { throw ProgramEnd{status, std::move(report), 0}; }

void FailFile(std::string_view action, std::string_view name, int error_number) {
    std::string report = "bvconfig: cannot ";
    report += action;
    report += ' ';
    report += name;
    report += ": ";
    report += FileErrorText(error_number);
    EndWithReport(std::move(report), ExitStatus::FileError);
}

void IgnoreFileSizeSignal() { std::signal(SIGXFSZ, SIG_IGN); }
