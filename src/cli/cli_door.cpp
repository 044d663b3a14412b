#include "cli/cli_door.h"

#include "door/config_file.h"

std::string ShownPath(const CliStreams& streams, const std::string& file) {
    const std::string& directory = streams.Directory;
    if (directory.empty() || file.empty() || file[0] == '/') return file;
    return directory + (directory.back() == '/' ? "" : "/") + file;
}

LockWaitNotice WaitNotice(CliStreams streams) {
    return [streams](const std::string& file) {
        PrintMessage(streams.Err, DoorWaitText(ShownPath(streams, file)));
    };
}

int ReportDoorFailure(const DoorResult& result, CliStreams streams) {
    PrintMessage(streams.Err, ShownPath(streams, result.File) + ": cannot " + result.Operation + ": " +
                                  DoorReasonText(result));
    if (!result.Advice.empty()) PrintMessage(streams.Err, result.Advice);
    return result.LockTimedOut ? ExitStatus::Locked : ExitStatus::FileError;
}

void PutSettingsInUse(DoorSettingsRecord& settings) {
    // A colour out of range is its default, a delay below 3 is 3.
    ApplySettingDefaults(settings);
    settings.StartupDelay = DelayInUse(settings.StartupDelay);
}

int LoadSettings(DoorSettingsRecord& settings, CliStreams streams) {
    settings = DefaultSettings();
    DoorResult read = ReadDoorSettingsFile(settings, WaitNotice(streams));
    if (!read.Ok) return ReportDoorFailure(read, streams);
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
    return saved.Ok ? ExitStatus::Done : ReportDoorFailure(saved, streams);
}

std::string FileValueText(const SettingRule& rule, const DoorSettingsRecord& settings) {
    if (rule.Kind == SettingKind::Text) return SettingText(rule, settings);
    return ConfigNumberText(rule, SettingNumber(rule, settings));
}
