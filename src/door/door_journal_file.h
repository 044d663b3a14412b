// The journal on disk, beside the file it belongs to. Only a journal of the
// user, of root or of the file's own owner is ever read: one planted by
// another user could otherwise steer what is written into the file.
#pragma once
#include <sys/stat.h>

#include <string>
#include <vector>

#include "door/door_journal.h"

// Creates and flushes the journal (and its directory) for a rewrite of the file
// `held`; 0, or the errno (EEXIST when a journal is there already).
int WriteDoorJournal(const std::string& path, const DoorJournal& journal, const struct stat& held);
void RemoveDoorJournal(const std::string& path);

enum class DoorJournalFound { None, Read, Unreadable, Unusable };
// Unreadable: there, but this user may not read it. Unusable: torn, not a
// journal, or of an owner it may not be trusted from (one who could not write
// `file` itself).
DoorJournalFound ReadDoorJournal(const std::string& path, const struct stat& file, DoorJournal& journal);

// Moves the journal of `target` that may not be applied aside, under a name
// of its own; the new name, or "" when it could not be moved.
std::string KeepDoorJournal(const std::string& target, std::uint64_t inode);

struct KeptDoorJournal {
    std::string Path;
    DoorJournal Journal;
    bool Readable = false;
};
// The journals kept aside beside `target`.
std::vector<KeptDoorJournal> FindKeptDoorJournals(const std::string& target);
