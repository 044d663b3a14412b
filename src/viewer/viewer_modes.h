// The keys that switch the viewer's way of advancing, and the page-end wait.
#pragma once

// Takes at most one waiting key without waiting; false when it was Esc.
bool TakeModeKey();
// At a page end: one second in Auto, else until a key; the key stays unread.
void WaitAtPageEnd();
