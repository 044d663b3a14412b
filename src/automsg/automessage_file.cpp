#include "automsg/automessage_file.h"

#include "platform/files.h"
#include "platform/program_end.h"
#include "shell/door_file_status.h"

void ShowFileStatus(Console& console, const std::string& text, int colour) {
    ShowDoorStatus(console, text, colour);
    console.AutoMessages.Shown = {text, colour};
}

namespace {

// The console's door settings; the status line names the file while a lock is waited for.
DoorRun ShowLockWait(Console& console, bool& waited) {
    return WithNotice(console.Door, [&console, &waited](const std::string& file) {
        if (!waited) console.AutoMessages.BeforeWait = console.AutoMessages.Shown;
        waited = true;
        ShowFileStatus(console, DoorWaitText(file), DoorWaitColour);
    });
}

// After a wait that ended in success, the waiting text gives way to what stood before it.
void EndWait(Console& console) {
    if (console.AutoMessages.BeforeWait.Text.empty())
        ClearFileStatus(console);
    else
        ShowFileStatus(console, console.AutoMessages.BeforeWait.Text, console.AutoMessages.BeforeWait.Colour);
    console.AutoMessages.BeforeWait = {};
}

bool Reported(Console& console, const DoorResult& result, bool& waited) {
    if (!result.Ok) {
        console.AutoMessages.BeforeWait = {};
        ShowFileStatus(console, DoorFailureText(result), DoorFailureColour);
        return false;
    }
    if (waited) EndWait(console);
    waited = false;
    if (!result.Note.empty()) ShowFileStatus(console, DoorNoteText(result), DoorFailureColour);
    return true;
}

}  // namespace

void ClearFileStatus(Console& console) {
    ClearDoorStatus(console);
    console.AutoMessages.Shown = {};
}

bool LoadAutoMessages(Console& console, const PostDrawing& draw) {
    if (console.AutoMessages.ListingUnchanged) {
        console.AutoMessages.ListingUnchanged = false;
        for (const ListedPost& listed : console.AutoMessages.List.Posts) draw(listed.Post, listed.Number);
        return console.AutoMessages.List.HasPosts;
    }
    console.AutoMessages.List = AutoMessageListing{};
    if (!DoorFileHasContent(AutoMessageFileName)) return false;
    bool waited = false;
    DoorResult read = ReadAutoMessages(console.AutoMessages.List, ShowLockWait(console, waited));
    // Held by another program past the wait: nothing is listed, and the
    // status line says why; only a file that cannot be read at all ends.
    if (read.LockTimedOut) {
        Reported(console, read, waited);
        return true;
    }
    if (!read.Ok) EndWithDoorFailure(read);
    for (const ListedPost& listed : console.AutoMessages.List.Posts) draw(listed.Post, listed.Number);
    if (!read.Note.empty()) ShowFileStatus(console, DoorNoteText(read), DoorFailureColour);
    if (!console.AutoMessages.List.Pruned.empty())
        Reported(console, PruneAutoMessages(ShowLockWait(console, waited)), waited);
    else if (waited) EndWait(console);
    return console.AutoMessages.List.HasPosts;
}

namespace {

enum class SaveOutcome { Saved, PostMissing, FileRefused };

SaveOutcome Save(Console& console, const AutoMessageChange& change) {
    bool waited = false;
    AutoMessageSaved saved = SaveAutoMessages(change, ShowLockWait(console, waited));
    if (!Reported(console, saved.Result, waited)) {
        console.AutoMessages.ListingUnchanged = true;
        return SaveOutcome::FileRefused;
    }
    if (saved.PostMissing) {
        ShowFileStatus(console, "That " + PostMissingReason(saved) + ".", DoorFailureColour);
        return SaveOutcome::PostMissing;
    }
    return SaveOutcome::Saved;
}

}  // namespace

bool SaveAutoMessages(Console& console, const AutoMessageChange& change) {
    return Save(console, change) == SaveOutcome::Saved;
}

bool SaveTypedPost(Console& console, const AutoMessageChange& change, const TypedPost& typed) {
    SaveOutcome outcome = Save(console, change);
    console.AutoMessages.TypedPostPending = outcome == SaveOutcome::FileRefused;
    console.AutoMessages.PendingPost = console.AutoMessages.TypedPostPending ? typed : TypedPost{};
    return outcome == SaveOutcome::Saved;
}

const TypedPost* PendingTypedPost(const Console& console, const std::string& edited_line) {
    const AutoMessageStateRecord& e = console.AutoMessages;
    return e.TypedPostPending && e.PendingPost.EditedLine == edited_line ? &e.PendingPost : nullptr;
}

bool KillAllAutoMessages(Console& console) {
    bool waited = false;
    if (Reported(console, KillAutoMessages(ShowLockWait(console, waited)), waited)) return true;
    console.AutoMessages.ListingUnchanged = true;
    return false;
}
