// The real terminal: attaches the terminal backend through ncursesw, runs the
// program on a screen model as tall as the terminal (at least 25 rows) and
// restores the terminal on every way out. Returns the exit status; a report is
// printed on standard error once the terminal is restored, and a program ended
// by SIGINT, SIGTERM, SIGHUP or SIGQUIT dies of that signal after the restore
// (SIGQUIT without a core dump).
// A terminal shorter than the model (but of the least size) shows the model's
// `pinned` rows at its top and bottom, and as many rows between as fit.
#pragma once
#include <functional>

#include "terminal/terminal_size.h"

int RunOnTerminal(const std::function<void()>& program, PinnedRows pinned = {});
