// Decoded DOS keys from the terminal, buffered; for the terminal backend's files.
#pragma once
#include <string>

void LearnKeySequences();       // what may follow ESC in a key of this terminal
void ReadTerminalInput();       // takes in whatever the terminal has sent; drops it while too small
bool HaveBufferedKey();
std::string TakeBufferedKey();
void DropBufferedKeys();
