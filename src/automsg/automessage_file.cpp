#include "automsg/automessage_file.h"

#include "platform/files.h"
#include "platform/program_end.h"
#include "platform/text_screen.h"
#include "shell/shared_state.h"
#include "toolkit/screen_primitives.h"

AutoMessageListing AutoMessageList;

namespace {

constexpr int FailureColour = 12;
constexpr int WaitColour = 14;

bool StatusShown = false;

// On the status row, cut to the screen, the cursor and the drawing left where they were.
void ShowFileStatus(const std::string& text, int colour) {
    int row = CursorRow();
    int column = CursorColumn();
    Locate(Shared.ScreenRows, 1);
    int room = RightEdge() - 4;
    ShowStatus(room > 0 ? text.substr(0, static_cast<size_t>(room)) : std::string(), colour, 0);
    ClearToColumn(RightEdge());
    Locate(row, column);
    StatusShown = true;
}

// The status line names the file while a lock is waited for.
LockWaitNotice ShowLockWait(bool& waited) {
    return [&waited](const std::string& file) {
        waited = true;
        ShowFileStatus(LockWaitText(file), WaitColour);
    };
}

// After a wait that ended in success, the waiting text goes.
bool Reported(const DoorResult& result, bool waited) {
    if (!result.Ok) {
        ShowFileStatus(FailureStatusText(result), FailureColour);
        return false;
    }
    if (waited) ClearFileStatus();
    return true;
}

}  // namespace

std::string FailureStatusText(const DoorResult& result) {
    return "Cannot " + result.Operation + " " + result.File + ": " + DoorReasonText(result);
}

std::string LockWaitText(const std::string& file) { return file + " is locked by another program; waiting..."; }

void ClearFileStatus() {
    if (!StatusShown) return;
    int row = CursorRow();
    int column = CursorColumn();
    Locate(Shared.ScreenRows, 1);
    ClearToColumn(RightEdge());
    Locate(row, column);
    StatusShown = false;
}

bool LoadAutoMessages(const PostDrawing& draw) {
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
    if (!read.Ok) FailFile(read.Operation, read.File, read.Error);
    for (const ListedPost& listed : AutoMessageList.Posts) draw(listed.Post, listed.Number);
    if (!AutoMessageList.Pruned.empty()) Reported(PruneAutoMessages(ShowLockWait(waited)), waited);
    else if (waited) ClearFileStatus();
    return AutoMessageList.HasPosts;
}

bool SaveAutoMessages(const AutoMessageChange& change) {
    bool waited = false;
    AutoMessageSaved saved = SaveAutoMessages(change, ShowLockWait(waited));
    if (!Reported(saved.Result, waited)) return false;
    if (saved.PostMissing) {
        ShowFileStatus(PostMissingText, FailureColour);
        return false;
    }
    return true;
}

bool KillAllAutoMessages() {
    bool waited = false;
    return Reported(KillAutoMessages(ShowLockWait(waited)), waited);
}
