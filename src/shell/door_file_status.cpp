#include "shell/door_file_status.h"

#include <algorithm>

#include "platform/backend.h"
#include "platform/files.h"
#include "platform/exit_status.h"
#include "platform/program_end.h"
#include "platform/text_screen.h"
#include "toolkit/screen_primitives.h"

namespace {

// The screens' one form of a failure, after "Cannot" on the status row and
// "bvconfig: cannot" in the report that ends the program: "write BRIVELLE.CFG:
// No space left on device", and what the core had to say beside it.
std::string FailureClause(const DoorResult& result) {
    std::string text = result.Operation + " " + result.File + ": " + DoorReasonText(result);
    return result.Note.empty() ? text : text + "; " + result.Note;
}

}  // namespace

bool DoorFileHasContent(std::string_view name) {
    bool has_content = false;
    const char* action = "open";
    if (int error = TestDoorFile(name, has_content, &action)) FailFile(action, DoorFilePath(name), error);
    return has_content;
}

std::string DoorFailureText(const DoorResult& result) {
    // A refusal names its way out, in words short enough for the row.
    if (!result.Override.empty())
        return "Cannot " + result.Operation + " " + result.File + ": " + result.Brief + " (" + result.Override + ")";
    return "Cannot " + FailureClause(result);
}

void EndWithDoorFailure(const DoorResult& result) {
    // A wait the sysop cut with Ctrl-C ends by the signal, not with a report.
    BackendBusy();
    const int status = result.LockTimedOut ? ExitStatus::Locked : ExitStatus::FileError;
    if (result.Operation == "follow") EndWithReport("bvconfig: " + DoorResultText(result), status);
    EndWithReport("bvconfig: cannot " + FailureClause(result), status);
}

std::string DoorNoteText(const DoorResult& result) { return result.File + ": " + result.Note; }

bool ShowDoorNote(Console& console, const DoorResult& result) {
    if (!result.Ok || result.Note.empty()) return false;
    ShowDoorStatus(console, DoorNoteText(result), DoorFailureColour);
    return true;
}

int DoorStatusRoom(const Console& console) { return std::max(RightEdge(console) - 4, 0); }

void ShowDoorStatus(Console& console, const std::string& text, int colour) {
    int row = CursorRow();
    int column = CursorColumn();
    int foreground = Screen().Foreground;
    Locate(console.ScreenRows, 1);
    ShowStatus(text.substr(0, static_cast<size_t>(DoorStatusRoom(console))), colour, 0);
    ClearToColumn(RightEdge(console));
    Locate(row, column);
    SetForeground(foreground);
    console.DoorStatusShown = true;
}

void ClearDoorStatus(Console& console) {
    if (!console.DoorStatusShown) return;
    int row = CursorRow();
    int column = CursorColumn();
    Locate(console.ScreenRows, 1);
    ClearToColumn(RightEdge(console));
    Locate(row, column);
    console.DoorStatusShown = false;
}

LockWaitNotice DoorWaitNotice(Console& console, bool& waited) {
    return [&console, &waited](const std::string& file) {
        waited = true;
        ShowDoorStatus(console, DoorWaitText(file), DoorWaitColour);
    };
}
