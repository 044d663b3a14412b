// A failure of a door file as a value: the callers decide what to show.
#pragma once
#include <string>

struct DoorResult {
    bool Ok = true;
    bool LockTimedOut = false;  // another program held the lock past the wait
    std::string File;           // the path as the sysop knows it
    std::string Operation;      // "open", "lock", "read", "write", "delete", "follow"
    int Error = 0;              // errno, or a code of platform/files.h (not a regular file)
    std::string Detail;         // a reason of our own, in place of the errno's
    std::string Advice;         // what to do instead, where the reason alone does not say it
    // A change refused where it could lose other machines' changes: the reason
    // in a few words for the status row ("locks on sshfs reach no other
    // machine" is "sshfs locks are local") and the option that lets it go on.
    std::string Brief;
    std::string Override;
    long LockHolder = 0;        // the pid holding the lock past the wait, where the file system tells; 0 if not
    // Said of File beside the outcome, failed or not: a journal kept aside,
    // an old content that could not be put back.
    std::string Note;
};

DoorResult DoorFailure(std::string file, std::string operation, int error);

// The commands' form of a failure, with the file named as `file` (the sysop's
// path): "nodes/3/BRIVELLE.CFG: cannot write: No space left on device"; a link
// not followed: "BRIVELLE.DAT is a link owned by door (uid 2000) to a file
// owned by root; not followed"; "" for a success. The screens' form is
// shell/door_file_status's.
std::string DoorResultText(const DoorResult& result, const std::string& file);
// The same with the file as the core named it.
std::string DoorResultText(const DoorResult& result);
// Only the reason: "No space left on device", "locked by pid 4242" (or "by
// another program" where the holder is not known).
std::string DoorReasonText(const DoorResult& result);
// While a lock is waited for: "BRIVELLE.CFG is locked by another program; waiting..."
std::string DoorWaitText(const std::string& file);
