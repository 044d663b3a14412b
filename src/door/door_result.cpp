/*
 * Builds failed results and words them for a reader: the full sentence wraps the bare reason, and
 * both are empty for a success.
 */
#include "door/door_result.h"

#include <utility>

#include "platform/files.h"

DoorResult DoorFailure(std::string file, std::string operation, int error) {
    DoorResult result;
    result.Ok = false;
    result.File = std::move(file);
    result.Operation = std::move(operation);
    result.Error = error;
    return result;
}

// The first cause that applies wins: a lock timeout hides Detail, and Detail hides Error.
std::string DoorReasonText(const DoorResult& result) {
    if (result.Ok) return "";
    if (result.LockTimedOut)
        return result.LockHolder > 0 ? "locked by pid " + std::to_string(result.LockHolder) : "locked by another program";
    if (!result.Detail.empty()) return result.Detail;
    return FileErrorText(result.Error);
}

std::string DoorResultText(const DoorResult& result, const std::string& file) {
    if (result.Ok) return "";
    // Here the reason is a noun phrase ("a link owned by ..."), so it completes "is" and cannot
    // follow "cannot".
    if (result.Operation == "follow") return file + " is " + DoorReasonText(result) + "; not followed";
    return file + ": cannot " + result.Operation + ": " + DoorReasonText(result);
}

std::string DoorResultText(const DoorResult& result) { return DoorResultText(result, result.File); }

std::string DoorWaitText(const std::string& file) { return file + " is locked by another program; waiting..."; }
