// The journal on disk, beside the file it belongs to, always reached through
// the descriptor of the directory the transaction opened (never by a path
// looked up again). Only a journal of someone who could write the file anyway
// (door_path's rule) is ever read: one planted by another user could otherwise
// steer what is written into the file.
#pragma once
#include <sys/stat.h>

#include <string>
#include <vector>

#include "door/door_journal.h"

// Creates and flushes the journal `name` in `directory` (and the directory)
// for a rewrite of the file `held`; 0, or the errno (EEXIST when one is there).
int WriteDoorJournal(int directory, const std::string& name, const DoorJournal& journal, const struct stat& held);
void RemoveDoorJournal(int directory, const std::string& name);
// Turns the journal of a rewrite that failed and could not put the old content
// back into its undo record; 0 or the errno.
int MakeDoorUndoRecord(int directory, const std::string& base);

enum class DoorJournalFound { None, Read, Unreadable, Unusable };
// Unreadable: there, but this user may not read it. Unusable: torn, not a
// journal, or of an owner it may not be trusted from (one who could not write
// `file` itself).
DoorJournalFound ReadDoorJournal(int directory, const std::string& name, const struct stat& file,
                                 DoorJournal& journal);

// Moves the journal `name` that may not be applied aside, under a name of its
// own made from `prefix`; the new name, or "" when it could not be moved.
std::string KeepDoorJournal(int directory, const std::string& name, const std::string& prefix, std::uint64_t inode);

struct KeptDoorJournal {
    std::string Path;
    DoorJournal Journal;
    bool Readable = false;
    bool Undo = false;  // the undo record of a change that failed, not a journal of one interrupted
};
// The journals kept aside beside the file `base` of `directory`, named as in
// `shown` (the directory as the sysop knows it).
std::vector<KeptDoorJournal> FindKeptDoorJournals(int directory, const std::string& base, const std::string& shown);
