// The steps of a rewrite at which a test may stop the program (a kill between
// the write and the cut) or let another program wait for the lock; a test sets
// the hook through door_file_testing.h.
#pragma once

enum class DoorRewriteStep { JournalWritten, ContentWritten, Done };
using DoorRewriteHook = void (*)(DoorRewriteStep step);
void RunDoorRewriteHook(DoorRewriteStep step);
