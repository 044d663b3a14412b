#include "viewer/viewer_menu.h"

#include "shell/frame.h"

// Placeholder until the viewer lands: the key leaves at once.
void ViewerMenu() { ClearWorkArea(); }
