// The rewrite of a locked door file in place, the way the door rewrites it:
// journal first, room reserved, the new content from offset 0, the old tail
// cut, flushed, journal removed. The file stays (links, owner, mode, ACLs and
// extended attributes with it), and a failure at any step puts the old
// content back before it is reported; where that fails too, the journal
// becomes an undo record that the next run applies, so failed always means
// unchanged, now and later.
#pragma once
#include <sys/stat.h>

#include <string>

#include "door/door_journal.h"

// The steps of a rewrite at which a test may stop the program (a kill between
// the write and the cut) or let another program wait for the lock.
enum class DoorRewriteStep { JournalWritten, ContentWritten, Done };
using DoorRewriteHook = void (*)(DoorRewriteStep step);

struct DoorRewrite {
    int Descriptor = -1;        // open for writing, under the exclusive lock
    int Directory = -1;         // the directory that holds it, where the journal goes
    std::string Base;           // the file's name in Directory
    struct stat Held {};        // as it is under the lock
    std::string Old;            // its content, or (OldWhole false) its first bytes
    bool OldWhole = true;
    std::string New;
    DoorRewriteHook Hook = nullptr;  // called at each step; tests only
};

struct DoorRewritten {
    int Error = 0;               // 0: the new content is on disk
    const char* Step = "write";  // the step that failed
    bool Restored = true;        // after a failure: the old content is back
    bool Undo = false;           // not restored, but the undo record is on disk
};

DoorRewritten RewriteDoorFile(const DoorRewrite& rewrite);

// Finishes a rewrite a dead writer left: the new content from offset 0, the
// rest cut, flushed. 0 or the errno.
int FinishDoorRewrite(int descriptor, const std::string& content);
// Undoes a failed rewrite from its record: the old head, the old tail where a
// record keeps it, the old length, flushed. 0, or the errno; EAGAIN when the
// file lost its tail and the record does not keep it.
int UndoDoorRewrite(int descriptor, std::uint64_t length, const DoorJournal& journal);
