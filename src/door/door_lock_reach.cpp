/*
 * Judges the file system under the target before a change and, where that system would lose
 * another machine's changes, fills the refusal and returns false. The run's own option settles the
 * matter first; after it the mount decides, and the faults listed for it shape the wording.
 */
#include "door/door_lock_reach.h"

#include <cerrno>

#include "door/door_path.h"
#include "door/door_run.h"
#include "platform/file_system.h"

const char* const OnlyThisMachineOption = "--only-this-machine";

bool MayChangeHere(const DoorRun& run, const std::string& named, const std::string& target, DoorResult& refused) {
    if (run.OnlyThisMachine) return true;
    FileSystem fs;
    // A directory that cannot be looked at fails the change on its own, with its own reason.
    if (DescribeFileSystem(DirectoryOf(target), fs, run.MountTable) != 0 || !LosesUpdates(fs)) return true;
    refused = DoorFailure(named, "write", ENOLCK);
    refused.Override = OnlyThisMachineOption;
    const std::string alone = std::string("give ") + OnlyThisMachineOption + " if no other machine writes the door files";
    // No fault listed means no setting to correct, so the advice is to share the directory another
    // way.
    if (fs.Faults.empty()) {
        refused.Detail = "locks on " + fs.Name + " reach no other machine";
        refused.Brief = fs.Name + " locks are local";
        refused.Advice = "share the door directory over GlusterFS or NFS with its locking, or " + alone;
        return false;
    }
    std::string settings, fixes;
    // Faults with settings A and B and fixes F and G give "A, B" and "F; G; ". The trailing "; "
    // stays because the advice goes on with "or give ...".
    for (const SharingFault& fault : fs.Faults) {
        settings += (settings.empty() ? "" : ", ") + fault.Setting;
        fixes += fault.Fix + "; ";
    }
    if (fs.Locks == LockReach::Client) {
        refused.Detail = "locks on " + fs.Name + " reach no other machine (" + settings + ")";
        refused.Brief = fs.Name + " locks are local";
    } else {
        refused.Detail = fs.Name + " at " + fs.MountPoint + " loses other machines' changes: " + settings;
        refused.Brief = fs.Name + " caching is on";
    }
    refused.Advice = fixes + "or " + alone;
    return false;
}
