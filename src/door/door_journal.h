// The journal of one in-place rewrite of a door file: written and flushed
// beside the file before its first byte changes, removed once the new content
// is on disk. It holds what judging the file needs: the old length, the old
// bytes the new content overwrites, the old tail behind them (its bytes when
// the old content is short, always its hash), and the new content. A journal a
// dead writer left is finished only when the file is byte for byte the state
// the rewrite was interrupted in; a rewrite that failed and could not put the
// old content back leaves it as an undo record, applied only while the file is
// still that failed state. Anything else is a later change, never touched.
#pragma once
#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

struct DoorJournal {
    std::uint64_t Inode = 0;      // the file rewritten
    std::uint64_t OldLength = 0;  // its length before
    std::string OldHead;          // the old bytes the new content overwrites
    std::string OldTailHash;      // ContentHash of the old bytes behind them; "" in a journal of version 1
    bool OldTailStored = false;     // OldTail holds those bytes
    std::string OldTail;
    std::string New;              // the new content
};

std::string EncodeDoorJournal(const DoorJournal& journal);
// False for bytes that are no whole journal (a writer died writing it). A
// journal of the first version (no tail) is read with OldTailHash empty.
bool DecodeDoorJournal(const std::string& bytes, DoorJournal& journal);

enum class DoorJournalState {
    Old,          // the old content, whole
    New,          // the new content, whole
    Interrupted,  // the new content from offset 0, then exactly the old bytes up to the old length
    Mixed,        // every byte the old or the new one at its place: a failed write and write-back
    Other,        // changed since: the journal may not touch it
};

// What judging needs of the file: its length, its first bytes (as many as the
// new content has, fewer when it is shorter), and the hash of the bytes past
// them where the file is as long as the old content was.
struct DoorFileState {
    std::uint64_t Length = 0;
    std::string Head;
    std::string TailHash;
};
DoorJournalState JudgeDoorJournal(const DoorJournal& journal, const DoorFileState& file);
// The state of a whole content held in memory.
DoorFileState DoorFileStateOf(const DoorJournal& journal, const std::string& content);
// The state of the file `fd` (its length from `length`); 0 or the errno.
int ReadDoorFileState(int fd, std::uint64_t length, const DoorJournal& journal, DoorFileState& file);

// ".BRIVELLE.DAT.bvconfig-journal" and ".BRIVELLE.DAT.bvconfig-undo", names
// beside the file `base`.
std::string DoorJournalName(const std::string& base);
std::string DoorUndoName(const std::string& base);
// The names of those kept aside start so.
std::string DoorKeptJournalPrefix(const std::string& base);
std::string DoorKeptUndoPrefix(const std::string& base);
