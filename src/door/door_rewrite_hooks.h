// Test hooks of the rewrite: a step at which a test stops the program (a kill
// between the write and the cut) or lets another program wait for the lock.
#pragma once

enum class DoorRewriteStep { JournalWritten, ContentWritten, Done };
using DoorRewriteHook = void (*)(DoorRewriteStep step);
void SetDoorRewriteHook(DoorRewriteHook hook);
void RunDoorRewriteHook(DoorRewriteStep step);
