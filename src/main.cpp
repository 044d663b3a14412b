#include "platform/terminal.h"
#include "shell/startup.h"

int main() { return RunOnTerminal(RunStartup); }
