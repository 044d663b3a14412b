/*
 * Runs the door core's reads and locked changes for the editor and turns each outcome into a
 * status line and a return value. AutoMessageState holds what has to last between calls: the text
 * on the status row, the text a lock wait covered, a refused typed post, and whether the next load
 * redraws the list in memory. A refused save or kill sets ListingKept, and the following
 * LoadAutoMessages uses it up.
 */
#include "automsg/automessage_file.h"

#include "platform/files.h"
#include "platform/program_end.h"
#include "shell/door_file_status.h"

AutoMessageStateRecord AutoMessageState;

void ShowFileStatus(const std::string& text, int colour) {
    ShowDoorStatus(text, colour);
    // Remembered so that a later lock wait can put this text back once it ends.
    AutoMessageState.Shown = {text, colour};
}

namespace {

// The status line names the file while a lock is waited for.
LockWaitNotice ShowLockWait(bool& waited) {
    // The notice writes through a reference, so the caller's flag must outlive the door call. Only
    // the first notice saves Shown; a later one would save the waiting text itself.
    return [&waited](const std::string& file) {
        if (!waited) AutoMessageState.BeforeWait = AutoMessageState.Shown;
        waited = true;
        ShowFileStatus(DoorWaitText(file), DoorWaitColour);
    };
}

// After a wait that ended in success, the waiting text gives way to what stood before it.
void EndWait() {
    if (AutoMessageState.BeforeWait.Text.empty())
        ClearFileStatus();
    else
        ShowFileStatus(AutoMessageState.BeforeWait.Text, AutoMessageState.BeforeWait.Colour);
    AutoMessageState.BeforeWait = {};
}

bool Reported(const DoorResult& result, bool& waited) {
    if (!result.Ok) {
        // The failure text replaces whatever the wait covered, so nothing is left to restore.
        AutoMessageState.BeforeWait = {};
        ShowFileStatus(DoorFailureText(result), DoorFailureColour);
        return false;
    }
    if (waited) EndWait();
    waited = false;
    // Shown after EndWait, which would otherwise overwrite the note with the restored text.
    if (!result.Note.empty()) ShowFileStatus(DoorNoteText(result), DoorFailureColour);
    return true;
}

}  // namespace

// AutoMessageList is a reference into this record, so the listing is emptied with it.
void ResetAutoMessageState() { AutoMessageState = AutoMessageStateRecord{}; }

void ClearFileStatus() {
    ClearDoorStatus();
    AutoMessageState.Shown = {};
}

bool LoadAutoMessages(const PostDrawing& draw) {
    if (AutoMessageState.ListingKept) {
        // Good for one redraw only; the load after that reads the file again.
        AutoMessageState.ListingKept = false;
        for (const ListedPost& listed : AutoMessageList.Posts) draw(listed.Post, listed.Number);
        return AutoMessageList.HasPosts;
    }
    // Emptied before the file is looked at, so a missing file leaves no posts of an earlier
    // listing behind.
    AutoMessageList = AutoMessageListing{};
    if (!DoorFileHasContent(AutoMessageFileName)) return false;
    bool waited = false;
    DoorResult read = ReadAutoMessages(AutoMessageList, ShowLockWait(waited));
    // Held by another program past the wait: nothing is listed, and the
    // status line says why; only a file that cannot be read at all ends.
    if (read.LockTimedOut) {
        Reported(read, waited);
        // True although nothing is listed: false would make the editor print "No Posts." for a
        // file it could not look into.
        return true;
    }
    if (!read.Ok) EndWithDoorFailure(read);
    for (const ListedPost& listed : AutoMessageList.Posts) draw(listed.Post, listed.Number);
    if (!read.Note.empty()) ShowFileStatus(DoorNoteText(read), DoorFailureColour);
    // The flag is shared with the read, so a second wait here does not save the waiting text over
    // BeforeWait.
    if (!AutoMessageList.Pruned.empty()) Reported(PruneAutoMessages(ShowLockWait(waited)), waited);
    else if (waited) EndWait();
    return AutoMessageList.HasPosts;
}

namespace {

enum class SaveOutcome { Saved, PostMissing, FileRefused };

SaveOutcome Save(const AutoMessageChange& change) {
    bool waited = false;
    AutoMessageSaved saved = SaveAutoMessages(change, ShowLockWait(waited));
    if (!Reported(saved.Result, waited)) {
        // Set only for a refusal by the file. A missing post leaves it unset, so the next listing
        // is read afresh and shows what changed.
        AutoMessageState.ListingKept = true;
        return SaveOutcome::FileRefused;
    }
    if (saved.PostMissing) {
        ShowFileStatus("That " + PostMissingReason(saved) + ".", DoorFailureColour);
        return SaveOutcome::PostMissing;
    }
    return SaveOutcome::Saved;
}

}  // namespace

bool SaveAutoMessages(const AutoMessageChange& change) { return Save(change) == SaveOutcome::Saved; }

bool SaveTypedPost(const AutoMessageChange& change, const TypedPost& typed) {
    SaveOutcome outcome = Save(change);
    // A missing post forgets the typed answers just as a save does; only FileRefused keeps them.
    AutoMessageState.TypedPostKept = outcome == SaveOutcome::FileRefused;
    AutoMessageState.KeptPost = AutoMessageState.TypedPostKept ? typed : TypedPost{};
    return outcome == SaveOutcome::Saved;
}

// The pointer leads into AutoMessageState, and the next SaveTypedPost overwrites what it points
// to, so a caller that goes on to save needs a copy.
const TypedPost* KeptTypedPost(const std::string& edited_line) {
    const AutoMessageStateRecord& e = AutoMessageState;
    return e.TypedPostKept && e.KeptPost.EditedLine == edited_line ? &e.KeptPost : nullptr;
}

bool KillAllAutoMessages() {
    bool waited = false;
    if (Reported(KillAutoMessages(ShowLockWait(waited)), waited)) return true;
    AutoMessageState.ListingKept = true;
    return false;
}
