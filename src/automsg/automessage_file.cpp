#include "automsg/automessage_file.h"

#include "platform/clock.h"
#include "platform/files.h"
#include "platform/program_end.h"
#include "platform/text_screen.h"
#include "shell/shared_state.h"
#include "toolkit/screen_primitives.h"

AutoMessageListing AutoMessageList;

namespace {

constexpr int FailureColour = 12;
constexpr int WaitColour = 14;

// The text on the status row, and the one a lock wait covered, to come back after it.
struct StatusText {
    std::string Text;  // "" when the row is blank
    int Colour = 0;
};
StatusText Shown;
StatusText BeforeWait;
// A change that could not be written leaves the listing as it was on screen:
// the file would only be locked again, or unreadable, and the sysop keeps what he saw.
bool ListingKept = false;

// On the status row, cut to the screen, the cursor and the drawing left where they were.
void ShowFileStatus(const std::string& text, int colour) {
    int row = CursorRow();
    int column = CursorColumn();
    Locate(Shared.ScreenRows, 1);
    int room = RightEdge() - 4;
    ShowStatus(room > 0 ? text.substr(0, static_cast<size_t>(room)) : std::string(), colour, 0);
    ClearToColumn(RightEdge());
    Locate(row, column);
    Shown = {text, colour};
}

// The status line names the file while a lock is waited for. A wait that ends
// at once brings the terminal up to date (it paints before every wait), so the
// text is seen while the lock is waited for, not after.
LockWaitNotice ShowLockWait(bool& waited) {
    return [&waited](const std::string& file) {
        if (!waited) BeforeWait = Shown;
        waited = true;
        ShowFileStatus(LockWaitText(file), WaitColour);
        AwaitEvent(ElapsedSeconds());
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

bool Reported(const DoorResult& result, bool& waited, const char* action) {
    if (!result.Ok) {
        BeforeWait = {};
        ShowFileStatus(FailureStatusText(result, action), FailureColour);
        return false;
    }
    if (waited) EndWait();
    waited = false;
    return true;
}

}  // namespace

std::string FailureStatusText(const DoorResult& result, const char* action) {
    const std::string& operation = result.LockTimedOut ? action : result.Operation;
    return "Cannot " + operation + " " + result.File + ": " + DoorReasonText(result);
}

std::string LockWaitText(const std::string& file) { return file + " is locked by another program; waiting..."; }

void ResetAutoMessageState() {
    AutoMessageList = AutoMessageListing{};
    Shown = {};
    BeforeWait = {};
    ListingKept = false;
}

void ClearFileStatus() {
    if (Shown.Text.empty()) return;
    int row = CursorRow();
    int column = CursorColumn();
    Locate(Shared.ScreenRows, 1);
    ClearToColumn(RightEdge());
    Locate(row, column);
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
        Reported(read, waited, "read");
        return true;
    }
    if (!read.Ok) FailFile(read.Operation, read.File, read.Error);
    for (const ListedPost& listed : AutoMessageList.Posts) draw(listed.Post, listed.Number);
    if (!AutoMessageList.Pruned.empty()) Reported(PruneAutoMessages(ShowLockWait(waited)), waited, "write");
    else if (waited) EndWait();
    return AutoMessageList.HasPosts;
}

bool SaveAutoMessages(const AutoMessageChange& change) {
    bool waited = false;
    AutoMessageSaved saved = SaveAutoMessages(change, ShowLockWait(waited));
    if (!Reported(saved.Result, waited, "write")) {
        ListingKept = true;
        return false;
    }
    if (saved.PostMissing) {
        ShowFileStatus(PostMissingText, FailureColour);
        return false;
    }
    return true;
}

bool KillAllAutoMessages() {
    bool waited = false;
    if (Reported(KillAutoMessages(ShowLockWait(waited)), waited, "write")) return true;
    ListingKept = true;
    return false;
}
