/*
 * Stands between the commands and the door-file core, turning results into messages on standard
 * error and exit statuses. A load or a save first makes sure the directory is a door directory,
 * then runs the core's transaction with a lock-wait notice, and last reports the outcome. Paths in
 * messages get the directory the user gave put before them.
 */
#include "cli/cli_door.h"

#include <unistd.h>

#include <climits>

#include "door/config_file.h"
#include "door/door_file_search.h"
#include "platform/file_errors.h"

std::string ShownPath(const CliStreams& streams, const std::string& file) {
    const std::string& directory = streams.Directory;
    // An absolute path stays as it is, and without a given directory so does a relative one.
    // "nodes/3" and "nodes/3/" both give "nodes/3/BRIVELLE.CFG", since the slash is added only
    // where it is lacking.
    if (directory.empty() || file.empty() || file[0] == '/') return file;
    return directory + (directory.back() == '/' ? "" : "/") + file;
}

std::string ShownDirectory(const CliStreams& streams, const std::string& directory) {
    if (directory != ".") return ShownPath(streams, directory);
    if (!streams.Directory.empty()) return streams.Directory;
    char here[PATH_MAX];
    // getcwd can fail, for example when the current directory has been removed; the message then
    // falls back to ".".
    return getcwd(here, sizeof here) ? here : ".";
}

int RequireDoorDirectory(const char* name, DoorFileUse use, bool create, CliStreams streams) {
    const DoorFileSearch search = FindDoorFile(name);
    // `create` counts only for Make, and only when the search itself had no error: a directory
    // that cannot be read stops even a set with --create.
    if (search.Found || (use == DoorFileUse::Make && create && search.Error == 0)) return ExitStatus::Done;
    const std::string directory = ShownDirectory(streams, search.Directory);
    if (search.Error != 0) {
        PrintMessage(streams.Err, directory + ": cannot read the door directory: " + FileErrorText(search.Error));
    } else if (use == DoorFileUse::Make) {
        PrintMessage(streams.Err, "no door files in " + directory + " (BRIVELLE.CFG, .DAT, .LOG or .MSG); nothing made: " +
                                      "give --create to make " + name + " there, in a new door directory");
    } else {
        PrintMessage(streams.Err, "no door files in " + directory +
                                      " (BRIVELLE.CFG, .DAT, .LOG or .MSG): not the door directory, or not mounted?");
    }
    return ExitStatus::FileError;
}

DoorRun DoorRunOf(CliStreams streams) {
    // The notice is called after this function has returned, so it keeps its own copy of
    // `streams`; a reference to the parameter would dangle.
    LockWaitNotice notice = [streams](const std::string& file) {
        PrintMessage(streams.Err, DoorWaitText(ShownPath(streams, file)));
    };
    return WithNotice(streams.Door, std::move(notice));
}

int ReportDoorFailure(const DoorResult& result, CliStreams streams) {
    const std::string file = ShownPath(streams, result.File);
    PrintMessage(streams.Err, DoorResultText(result, file));
    if (!result.Note.empty()) PrintMessage(streams.Err, file + ": " + result.Note);
    if (!result.Advice.empty()) PrintMessage(streams.Err, result.Advice);
    return result.LockTimedOut ? ExitStatus::Locked : ExitStatus::FileError;
}

int ReportDoorOutcome(const DoorResult& result, CliStreams streams) {
    if (!result.Ok) return ReportDoorFailure(result, streams);
    if (!result.Note.empty()) PrintMessage(streams.Err, ShownPath(streams, result.File) + ": " + result.Note);
    return ExitStatus::Done;
}

int LoadSettings(DoorSettingsRecord& settings, CliStreams streams) {
    // Set before the first check, so the caller holds the defaults even when that check fails.
    settings = DefaultSettings();
    if (int status = RequireDoorDirectory(ConfigFileName, DoorFileUse::Read, false, streams)) return status;
    DoorResult read = ReadDoorSettingsFile(settings, DoorRunOf(streams));
    if (int status = ReportDoorOutcome(read, streams)) return status;
    // Done only after a successful read, and only to the caller's record; nothing is written back
    // to the file.
    PutSettingsInUse(settings);
    return ExitStatus::Done;
}

int SaveSettingsChange(const std::function<void(DoorSettingsRecord& on_disk)>& change, bool create, CliStreams streams) {
    if (int status = RequireDoorDirectory(ConfigFileName, DoorFileUse::Make, create, streams)) return status;
    // The change is applied to the record the update hands over, not to one from LoadSettings, so
    // values adjusted for use do not replace those stored.
    DoorResult saved = UpdateDoorSettings(
        [&](DoorSettingsRecord& on_disk) {
            change(on_disk);
            return true;
        },
        DoorRunOf(streams));
    return ReportDoorOutcome(saved, streams);
}

std::string FileValueText(const SettingRule& rule, const DoorSettingsRecord& settings) {
    if (rule.Kind == SettingKind::Text) return SettingText(rule, settings);
    return ConfigNumberText(rule, SettingNumber(rule, settings));
}
