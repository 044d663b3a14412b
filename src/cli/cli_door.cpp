/*
 * Turns what the door-file core returns into messages on standard error and an exit status.
 * Failures and notes name their file through ShownPath, so the user sees it under the directory
 * given. LoadSettings and SaveSettingsChange pass the core a WaitNotice callback and return what
 * ReportDoorOutcome makes of the result.
 */
#include "cli/cli_door.h"

#include "door/config_file.h"

std::string ShownPath(const CliStreams& streams, const std::string& file) {
    const std::string& directory = streams.Directory;
    // An absolute path stays as it is; "nodes/3" and "nodes/3/" both give "nodes/3/BRIVELLE.CFG".
    if (directory.empty() || file.empty() || file[0] == '/') return file;
    return directory + (directory.back() == '/' ? "" : "/") + file;
}

LockWaitNotice WaitNotice(CliStreams streams) {
    // Captured by value, as the notice is called after this function has returned; the copy still
    // refers to the caller's streams, which must outlive it.
    return [streams](const std::string& file) {
        PrintMessage(streams.Err, DoorWaitText(ShownPath(streams, file)));
    };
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
    settings = DefaultSettings();
    DoorResult read = ReadDoorSettingsFile(settings, WaitNotice(streams));
    // Done is 0, so only a failure returns here, before its settings could be put in use.
    if (int status = ReportDoorOutcome(read, streams)) return status;
    PutSettingsInUse(settings);
    return ExitStatus::Done;
}

int SaveSettingsChange(const std::function<void(DoorSettingsRecord& on_disk)>& change, CliStreams streams) {
    DoorResult saved = UpdateDoorSettings(
        [&](DoorSettingsRecord& on_disk) {
            change(on_disk);
            return true;
        },
        WaitNotice(streams));
    return ReportDoorOutcome(saved, streams);
}

std::string FileValueText(const SettingRule& rule, const DoorSettingsRecord& settings) {
    if (rule.Kind == SettingKind::Text) return SettingText(rule, settings);
    return ConfigNumberText(rule, SettingNumber(rule, settings));
}
