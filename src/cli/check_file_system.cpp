/*
 * Tells on which file systems the door directory and the door files lie, and how far locks reach
 * there. DoorPlaces gathers the places, and ReportDoorFileSystems turns each into one JSON object
 * or a run of text lines, leaving out those whose locks are the machine's own. Texts that come
 * from the system pass through NameText on their way out. Nothing is returned, so a caller learns
 * of no failure here.
 */
#include "cli/check_file_system.h"

#include <sys/stat.h>

#include "cli/cli_door.h"
#include "cli/cli_text.h"
#include "door/automessage_listing.h"
#include "door/config_file.h"
#include "door/door_lock_reach.h"
#include "door/door_path.h"
#include "door/door_run.h"
#include "doortext/codepage437.h"
#include "platform/file_system.h"
#include "platform/files.h"

namespace {

// A name from the file system for the terminal or JSON: bytes that are no
// UTF-8, and control characters, as "?", the way ls shows them.
std::string NameText(const std::string& name) {
    std::string text;
    for (size_t at = 0; at < name.size();) {
        size_t start = at;
        char32_t c = 0;
        // A successful decode moves the position past the whole character, so its bytes are copied
        // unchanged. Characters below 32 and 127 are turned down even though they decode: a tab
        // between "a" and "b" gives "a?b".
        if (DecodeUtf8At(name, at, c) && c >= 32 && c != 127) {
            text.append(name, start, at - start);
        } else {
            text += '?';
            // Steps one byte on from the start, wherever the decoder left the position. The loop
            // therefore moves on after bad input, and a good character right after a bad byte is
            // still found.
            at = start + 1;
        }
    }
    return text;
}

struct Place {
    std::string Shown;  // the directory or file as the user knows it
    FileSystem Fs;
};

// The fixed words of the JSON output, which scripts may compare; LocksText has the sentences for
// people.
const char* LocksWord(LockReach locks) {
    switch (locks) {
        case LockReach::Machine: return "machine";
        case LockReach::Server: return "server";
        case LockReach::Client: return "client";
        case LockReach::Unknown: break;
    }
    return "unknown";
}

std::string LocksText(LockReach locks) {
    switch (locks) {
        case LockReach::Machine: return "a local disk";
        case LockReach::Server: return "locks are held by the server, for every machine";
        case LockReach::Client: return "locks reach no other machine";
        case LockReach::Unknown: break;
    }
    return "whether its locks reach other machines is not known";
}

// For name "NFS", type "nfs4", source "srv:/doors" and mount point "/mnt/doors" this begins "on
// NFS (nfs4 srv:/doors at /mnt/doors): ".
std::string PlaceText(const Place& place) {
    const FileSystem& fs = place.Fs;
    // A type equal to the name is left out, so it is not said twice.
    std::string where = fs.Name == fs.Type ? "" : NameText(fs.Type) + " ";
    where += fs.Source.empty() ? "" : NameText(fs.Source) + " ";
    if (!fs.MountPoint.empty()) where += "at " + NameText(fs.MountPoint);
    // Without a mount point the text ends in the space put after the type or source. With no part
    // at all it stays empty, and the brackets are dropped.
    if (!where.empty() && where.back() == ' ') where.pop_back();
    return "on " + NameText(fs.Name) + (where.empty() ? "" : " (" + where + ")") + ": " + LocksText(fs.Locks);
}

std::string FaultText(const SharingFault& fault) {
    return NameText(fault.Setting) + " loses other machines' changes: " + NameText(fault.Fix);
}

// Follows the same option as changes_refused in the JSON, so the two forms must be changed
// together.
std::string ChangesText(const CliStreams& streams) {
    return streams.Door.OnlyThisMachine ? std::string("changes are made all the same (") + OnlyThisMachineOption + ")"
                                     : std::string("changes are refused (see ") + OnlyThisMachineOption + ")";
}

// The door directory, then each door file whose target lies on another file system.
std::vector<Place> DoorPlaces(const CliStreams& streams) {
    std::vector<Place> places;
    struct stat directory {};
    Place door{streams.Directory.empty() ? "." : streams.Directory, {}};
    // The directory is examined as ".", the current one; the name in streams is only for show. If
    // it cannot be described, the list stays empty and the door files are not tried either.
    if (DescribeFileSystem(".", door.Fs, streams.Door.MountTable) != 0 || stat(".", &directory) != 0) return places;
    places.push_back(door);
    for (const char* name : {ConfigFileName, AutoMessageFileName}) {
        DoorPath path;
        struct stat info {};
        const std::string named = DoorFilePath(name);
        // The device is that of the directory holding the target, so a link to another file system
        // is noticed. A path that cannot be opened is passed over without a word.
        if (!OpenDoorPath(named, path) || fstat(path.Directory.Get(), &info) != 0) continue;
        // The same device number means the door directory's entry already covers this file.
        if (info.st_dev == directory.st_dev) continue;
        Place file{ShownPath(streams, named), {}};
        if (DescribeFileSystem(DirectoryOf(path.Target), file.Fs, streams.Door.MountTable) == 0) places.push_back(file);
    }
    return places;
}

}  // namespace

void ReportDoorFileSystems(bool json, nlohmann::ordered_json& list, CliStreams streams) {
    for (const Place& place : DoorPlaces(streams)) {
        const FileSystem& fs = place.Fs;
        if (fs.Locks == LockReach::Machine) continue;
        if (json) {
            nlohmann::ordered_json faults = nlohmann::ordered_json::array(), notes = nlohmann::ordered_json::array();
            for (const SharingFault& fault : fs.Faults)
                faults.push_back({{"setting", NameText(fault.Setting)}, {"fix", NameText(fault.Fix)}});
            for (const std::string& note : fs.Notes) notes.push_back(NameText(note));
            // The refusal needs both conditions: a file system that loses updates, and no option
            // to make changes all the same.
            nlohmann::ordered_json described = {{"type", NameText(fs.Type)},
                                                {"name", NameText(fs.Name)},
                                                {"source", NameText(fs.Source)},
                                                {"mount_point", NameText(fs.MountPoint)},
                                                {"network", fs.Network},
                                                {"locks", LocksWord(fs.Locks)},
                                                {"faults", faults},
                                                {"notes", notes},
                                                {"changes_refused", LosesUpdates(fs) && !streams.Door.OnlyThisMachine}};
            // Uses the file, line and reason keys of the other entries in the list; the line is
            // null because the entry concerns the whole place.
            list.push_back({{"file", NameText(place.Shown)}, {"line", nullptr}, {"reason", PlaceText(place)},
                            {"file_system", described}});
            continue;
        }
        const std::string shown = NameText(place.Shown);
        streams.Out << shown << ": " << PlaceText(place) << "\n";
        for (const SharingFault& fault : fs.Faults) streams.Out << shown << ": " << FaultText(fault) << "\n";
        // Said only where updates can be lost; elsewhere the option makes no difference to
        // mention.
        if (LosesUpdates(fs)) streams.Out << shown << ": " << ChangesText(streams) << "\n";
        for (const std::string& note : fs.Notes) streams.Out << shown << ": " << NameText(note) << "\n";
    }
}
