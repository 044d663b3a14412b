#include "automsg/automessage_file.h"

#include "platform/files.h"
#include "platform/program_end.h"
#include "shell/door_file_status.h"

AutoMessageListing AutoMessageList;

namespace {

// A change that could not be written leaves the listing as it was on screen:
// the file would only be locked again, or unreadable, and the sysop keeps what he saw.
bool ListingKept = false;

// The text this editor put on the status row, and the one a lock wait covered,
// to come back after it.
struct StatusText {
    std::string Text;  // "" when none
    int Colour = 0;
};
StatusText Shown;
StatusText BeforeWait;

// The typed post of a save the file refused.
bool TypedPostKept = false;
TypedPost KeptPost;

}  // namespace

void ShowFileStatus(const std::string& text, int colour) {
    ShowDoorStatus(text, colour);
    Shown = {text, colour};
}

namespace {

// The status line names the file while a lock is waited for.
LockWaitNotice ShowLockWait(bool& waited) {
    return [&waited](const std::string& file) {
        if (!waited) BeforeWait = Shown;
        waited = true;
        ShowFileStatus(DoorWaitText(file), DoorWaitColour);
    };
}

// After a wait that ended in success, the waiting text gives way to what stood before it.
void EndWait() {
    if (BeforeWait.Text.empty())
        ClearFileStatus();
    else
        ShowFileStatus(BeforeWait.Text, BeforeWait.Colour);
    BeforeWait = {};
}

bool Reported(const DoorResult& result, bool& waited) {
    if (!result.Ok) {
        BeforeWait = {};
        ShowFileStatus(DoorFailureText(result), DoorFailureColour);
        return false;
    }
    if (waited) EndWait();
    waited = false;
    if (!result.Note.empty()) ShowFileStatus(DoorNoteText(result), DoorFailureColour);
    return true;
}

}  // namespace

void ResetAutoMessageState() {
    AutoMessageList = AutoMessageListing{};
    Shown = {};
    BeforeWait = {};
    ListingKept = false;
    TypedPostKept = false;
    KeptPost = {};
}

void ClearFileStatus() {
    ClearDoorStatus();
    Shown = {};
}

bool LoadAutoMessages(const PostDrawing& draw) {
    if (ListingKept) {
        ListingKept = false;
        for (const ListedPost& listed : AutoMessageList.Posts) draw(listed.Post, listed.Number);
        return AutoMessageList.HasPosts;
    }
    AutoMessageList = AutoMessageListing{};
    if (!DoorFileHasContent(AutoMessageFileName)) return false;
    bool waited = false;
    DoorResult read = ReadAutoMessages(AutoMessageList, ShowLockWait(waited));
    // Held by another program past the wait: nothing is listed, and the
    // status line says why; only a file that cannot be read at all ends.
    if (read.LockTimedOut) {
        Reported(read, waited);
        return true;
    }
    if (!read.Ok) EndWithDoorFailure(read);
    for (const ListedPost& listed : AutoMessageList.Posts) draw(listed.Post, listed.Number);
    if (!read.Note.empty()) ShowFileStatus(DoorNoteText(read), DoorFailureColour);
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
        ListingKept = true;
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
    TypedPostKept = outcome == SaveOutcome::FileRefused;
    KeptPost = TypedPostKept ? typed : TypedPost{};
    return outcome == SaveOutcome::Saved;
}

const TypedPost* KeptTypedPost(const std::string& edited_line) {
    return TypedPostKept && KeptPost.EditedLine == edited_line ? &KeptPost : nullptr;
}

bool KillAllAutoMessages() {
    bool waited = false;
    if (Reported(KillAutoMessages(ShowLockWait(waited)), waited)) return true;
    ListingKept = true;
    return false;
}
