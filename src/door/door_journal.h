// The journal of one in-place rewrite of a door file: written and flushed
// beside the file before its first byte changes, removed once the new content
// is on disk. A journal a dead writer left is judged against the file as it
// is: finished when the file is the interrupted rewrite, dropped when it is
// the old or the new content, and kept aside otherwise, never replayed over a
// change made after it.
#pragma once
#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

struct DoorJournal {
    std::uint64_t Inode = 0;      // the file rewritten
    std::uint64_t OldLength = 0;  // its length before
    std::string OldHead;          // the old bytes the new content overwrites
    std::string New;              // the new content
};

std::string EncodeDoorJournal(const DoorJournal& journal);
// False for bytes that are no whole journal (a writer died writing it).
bool DecodeDoorJournal(const std::string& bytes, DoorJournal& journal);

enum class DoorJournalState {
    Old,          // nothing of the rewrite reached the file
    New,          // the rewrite is whole
    Interrupted,  // new content from the start, the old bytes behind it
    Other,        // changed since: the journal may not touch it
};
// `file` is the file's content, at most one byte past the longer of the old and
// the new content (more would be Other anyway).
DoorJournalState JudgeDoorJournal(const DoorJournal& journal, const std::string& file);
// How much of the file JudgeDoorJournal needs.
std::uint64_t DoorJournalReadLength(const DoorJournal& journal);

// ".BRIVELLE.DAT.bvconfig-journal" beside the file.
std::string DoorJournalPath(const std::string& target);
// The kept journals of the file: ".BRIVELLE.DAT.bvconfig-journal-kept-..."
std::string DoorKeptJournalPrefix(const std::string& target);
