// What the terminal shows of the model at its size now; for the terminal
// backend's files.
#pragma once
#include <vector>

bool TerminalTooSmall();               // below the least size: the notice shows, keys are dropped
std::vector<int> VisibleModelRowsNow();  // the model row on each terminal row
int ModelRowsThatFit();               // rows of the model the terminal has room for
