#include "door/door_journal_settle.h"

#include <unistd.h>

#include "door/door_journal_file.h"
#include "door/door_path.h"
#include "door/door_rewrite.h"
#include "platform/files.h"

bool DoorJournalPresent(const LockedDoorFile& file) {
    struct stat info {};
    return lstat(DoorJournalPath(file.Path.Target).c_str(), &info) == 0;
}

void SettleDoorJournal(LockedDoorFile& file, std::string& note) {
    const std::string& target = file.Path.Target;
    const std::string path = DoorJournalPath(target);
    DoorJournal journal;
    switch (ReadDoorJournal(path, file.Held, journal)) {
        case DoorJournalFound::None: return;
        case DoorJournalFound::Unreadable:
            note = "the journal " + BaseOf(path) + " of a change interrupted earlier cannot be read by this user";
            return;
        case DoorJournalFound::Unusable:
            // Torn (its writer died before the file was touched) or planted by
            // a user it may not be trusted from: it says nothing of the file.
            RemoveDoorJournal(path);
            return;
        case DoorJournalFound::Read: break;
    }
    if (journal.Inode != file.Held.st_ino) {  // the journal of a file since replaced
        RemoveDoorJournal(path);
        return;
    }
    std::string content;
    ReadFileStart(file.Fresh, DoorJournalReadLength(journal), content);  // a read cut short judges as Other
    switch (JudgeDoorJournal(journal, content)) {
        case DoorJournalState::New:
            if (fsync(file.Descriptor) == 0) RemoveDoorJournal(path);
            break;
        case DoorJournalState::Old: RemoveDoorJournal(path); break;
        case DoorJournalState::Interrupted:
            if (FinishDoorRewrite(file.Descriptor, journal.New) == 0) RemoveDoorJournal(path);
            fstat(file.Fresh, &file.Held);
            break;
        case DoorJournalState::Other: {
            std::string kept = KeepDoorJournal(target, journal.Inode);
            // The check's pointer first: the status row shows what fits.
            note = "an unfinished change is kept aside (see bvconfig check): " + BaseOf(kept.empty() ? path : kept);
            break;
        }
    }
}
