#include "door/door_lock_reach.h"

#include <cerrno>

#include "door/door_path.h"
#include "door/door_run.h"
#include "platform/file_system.h"

bool MayChangeHere(const std::string& named, const std::string& target, DoorResult& refused) {
    if (DoorRun().LocalLocks) return true;
    FileSystem fs;
    // A directory that cannot be looked at fails the change on its own, with its own reason.
    if (DescribeFileSystem(DirectoryOf(target), fs) != 0 || fs.Locks != LockReach::Client) return true;
    refused = DoorFailure(named, "write", ENOLCK);
    refused.Detail = "locks on " + fs.Name + " reach no other machine";
    refused.Advice = "share the door directory over GlusterFS or NFS with its locking, or give --force-local-locks "
                     "if no other machine writes it";
    return false;
}
