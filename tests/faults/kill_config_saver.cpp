// Loads BRIVELLE.CFG and saves it with the topic switched to the other
// variant, through the locked save of key S, over and over (or COUNT times),
// writing one byte to standard output after each save.
// Usage: kill_config_saver DIRECTORY [COUNT]
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "door/config_file.h"
#include "kill_contents.h"

int main(int argc, char** argv) {
    if (argc < 2 || chdir(argv[1]) != 0) return 2;
    long count = argc > 2 ? std::atol(argv[2]) : -1;
    const std::string a = KillConfigLines('A')[9].substr(3), b = KillConfigLines('B')[9].substr(3);
    DoorSettingsRecord settings;
    LoadedConfig loaded;
    if (count == 0) {
        DoorResult result = LoadDoorSettingsFile(settings, loaded, {});
        return result.Ok && result.Note.empty() ? 0 : 1;
    }
    for (long i = 0; count < 0 || i < count; ++i) {
        DoorResult result = LoadDoorSettingsFile(settings, loaded, {});
        if (result.Ok) {
            settings.TopicSentence = settings.TopicSentence == a ? b : a;
            result = SaveDoorSettingsFile(settings, loaded, {}).Result;
        }
        if (!result.Ok) {
            std::fprintf(stderr, "%s\n", DoorResultText(result).c_str());
            return 1;
        }
        if (write(STDOUT_FILENO, ".", 1) != 1) return 3;
    }
    return 0;
}
