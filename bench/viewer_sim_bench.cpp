// The viewer's line loop without a terminal: ViewTextFile on the simulated
// platform, run to the end in End mode, timed from the keyword's Enter. No key
// comes during the run, so the key checks are skipped as the terminal skips them.
//   viewer_sim_bench FILE KEYWORD
#include <chrono>
#include <cstdio>
#include <string>

#include "platform/backend.h"
#include "platform/simulation.h"
#include "shell/console_settings.h"
#include "viewer/text_viewer.h"
#include "viewer/text_viewer_testing.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: viewer_sim_bench FILE KEYWORD\n");
        return 2;
    }
    SimulatedPlatform simulation;
    PlatformBackend backend = Backend();
    backend.SkipKeyPending = [](int wanted) { return wanted; };
    AttachBackend(backend);
    Console console;
    ApplySettingDefaults(console);
    Viewing viewing;
    ScriptKeys(std::string(argv[2]) + "\rE");
    auto start = std::chrono::steady_clock::now();
    ViewTextFile(console, viewing, argv[1]);
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%.4f %lld %lld\n", seconds, static_cast<long long>(viewing.Run.Counts.Lines),
                static_cast<long long>(viewing.Run.Counts.Matches));
    return 0;
}
