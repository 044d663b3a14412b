// A journal a dead writer left beside a locked door file, settled under the
// exclusive lock before the file is read.
#pragma once
#include <string>

#include "door/door_locked_file.h"

// Whether a journal lies beside the file (one lstat: the usual answer is no).
bool DoorJournalPresent(const LockedDoorFile& file);

// Finishes, drops or keeps aside the journal; `note` then says what the sysop
// should know of the file ("" when nothing). The file may have changed: Held
// is fresh.
void SettleDoorJournal(LockedDoorFile& file, std::string& note);
