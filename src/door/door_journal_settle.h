// A journal a dead writer left, or the undo record of a rewrite that failed,
// beside a locked door file, settled under the exclusive lock before the file
// is read.
#pragma once
#include <string>

#include "door/door_locked_file.h"

// Whether a journal or an undo record lies beside the file (the usual answer is no).
bool DoorJournalPresent(const LockedDoorFile& file);

// Finishes, undoes, drops or keeps aside what lies there; `note` then says
// what the sysop should know of the file ("" when nothing). The file may have
// changed: Held is fresh. 0, or the errno of an undo or a finish that failed:
// the file is then still in the state it was left in, and no change may build
// on it.
int SettleDoorJournal(LockedDoorFile& file, std::string& note);
