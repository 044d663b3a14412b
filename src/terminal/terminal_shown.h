// What the terminal shows of the model at its size now; for the terminal
// backend's files.
#pragma once
#include <vector>

bool TerminalTooSmall();               // below the least size: the notice shows, keys are dropped
std::vector<int> ShownModelRowsNow();  // the model row on each terminal row
int ShownTerminalRows();               // rows of the model the terminal has room for
