#include "automsg/automessage_editor.h"

#include "shell/frame.h"

// Placeholder until the automessage editor lands: the key leaves at once.
void AutoMessageEditor() { ClearWorkArea(); }
