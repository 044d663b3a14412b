#include "door/door_journal_settle.h"

#include <fcntl.h>
#include <unistd.h>

#include "door/door_journal_file.h"
#include "door/door_path.h"
#include "door/door_rewrite.h"
#include "platform/files.h"

namespace {

bool Present(const LockedDoorFile& file, const std::string& name) {
    struct stat info {};
    return fstatat(file.Path.Directory.Get(), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0;
}

std::string KeptNote(const std::string& kept, const std::string& name) {
    // The check's pointer first: the status row shows what fits.
    return "an unfinished change is kept aside (see bvconfig check): " + (kept.empty() ? name : kept);
}

// One journal (`undo`: the undo record of a failed rewrite) judged against the
// file as it is now.
int Settle(LockedDoorFile& file, bool undo, std::string& note) {
    const int directory = file.Path.Directory.Get();
    const std::string& base = file.Path.Base;
    const std::string name = undo ? DoorUndoName(base) : DoorJournalName(base);
    DoorJournal journal;
    switch (ReadDoorJournal(directory, name, file.Held, journal)) {
        case DoorJournalFound::None: return 0;
        case DoorJournalFound::Unreadable:
            note = "the journal " + name + " of a change interrupted earlier cannot be read by this user";
            return 0;
        case DoorJournalFound::Unusable:
            // Torn (its writer died before the file was touched) or planted by
            // a user it may not be trusted from: it says nothing of the file.
            RemoveDoorJournal(directory, name);
            return 0;
        case DoorJournalFound::Read: break;
    }
    const std::string kept_prefix = undo ? DoorKeptUndoPrefix(base) : DoorKeptJournalPrefix(base);
    // The journal of a file since replaced (a renaming writer may have built on
    // its interrupted state): nothing can be judged, the sysop is told.
    if (journal.Inode != file.Held.st_ino) {
        note = KeptNote(KeepDoorJournal(directory, name, kept_prefix, journal.Inode), name);
        return 0;
    }
    DoorFileState state;
    const std::uint64_t length = static_cast<std::uint64_t>(file.Held.st_size);
    // A read that fails judges as a later change: nothing is applied.
    DoorJournalState judged = ReadDoorFileState(file.Fresh.Get(), length, journal, state) == 0
                                  ? JudgeDoorJournal(journal, state)
                                  : DoorJournalState::Other;
    int error = 0;
    if (undo) {
        switch (judged) {
            case DoorJournalState::Old: RemoveDoorJournal(directory, name); return 0;
            case DoorJournalState::New:
            case DoorJournalState::Interrupted:
            case DoorJournalState::Mixed:
                // Still the failed state: the change that was reported failed goes.
                error = UndoDoorRewrite(file.Descriptor.Get(), length, journal);
                fstat(file.Fresh.Get(), &file.Held);
                if (error == 0) {
                    RemoveDoorJournal(directory, name);
                    return 0;
                }
                break;
            case DoorJournalState::Other: break;
        }
    } else {
        switch (judged) {
            case DoorJournalState::New:
                if (fsync(file.Descriptor.Get()) == 0) RemoveDoorJournal(directory, name);
                return 0;
            case DoorJournalState::Old: RemoveDoorJournal(directory, name); return 0;
            case DoorJournalState::Interrupted:
                error = FinishDoorRewrite(file.Descriptor.Get(), journal.New);
                fstat(file.Fresh.Get(), &file.Held);
                if (error == 0) {
                    RemoveDoorJournal(directory, name);
                    return 0;
                }
                note = "a change interrupted earlier could not be finished: " + FileErrorText(error);
                return error;
            case DoorJournalState::Mixed:
            case DoorJournalState::Other: break;
        }
    }
    if (error && error != EAGAIN) {  // the undo failed: the record stays for the next run
        note = "the old content of a change that failed could not be put back yet: " + FileErrorText(error) +
               "; " + name + " keeps it";
        return error;
    }
    note = KeptNote(KeepDoorJournal(directory, name, kept_prefix, journal.Inode), name);
    return 0;
}

}  // namespace

bool DoorJournalPresent(const LockedDoorFile& file) {
    return Present(file, DoorUndoName(file.Path.Base)) || Present(file, DoorJournalName(file.Path.Base));
}

int SettleDoorJournal(LockedDoorFile& file, std::string& note) {
    // An undo record first; while it cannot be applied nothing builds on the failed state.
    if (int error = Settle(file, true, note)) return error;
    std::string journal_note;
    int error = Settle(file, false, journal_note);
    if (note.empty()) note = journal_note;
    return error;
}
