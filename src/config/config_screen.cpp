#include "config/config_screen.h"

#include "shell/frame.h"

// Placeholder until the configuration screen lands: the key leaves at once.
void ConfigScreen() { ClearWorkArea(); }
