// Loads BRIVELLE.DAT and saves it with post 2 edited to the other variant, over
// and over (or COUNT times), writing one byte to standard output after each
// save; COUNT 0 only reads the file once (settling what a kill left).
// Usage: kill_saver DIRECTORY [COUNT]
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "door/automessage_changes.h"
#include "kill_contents.h"
#include "platform/simulation.h"

int main(int argc, char** argv) {
    if (argc < 2 || chdir(argv[1]) != 0) return 2;
    long count = argc > 2 ? std::atol(argv[2]) : -1;
    SimulatedPlatform simulation;  // the clock only dates the posts' check; the files are real
    const std::string a = KillPost(2, 'A'), b = KillPost(2, 'B');
    if (count == 0) {
        AutoMessageListing listing;
        DoorResult result = ReadAutoMessages(listing, {});
        return result.Ok && result.Note.empty() ? 0 : 1;
    }
    for (long i = 0; count < 0 || i < count; ++i) {
        AutoMessageListing listing;
        DoorResult result = ReadAutoMessages(listing, {});
        if (result.Ok) {
            const std::string& seen = ShownSlotAt(listing, 2);
            result = SaveAutoMessages(ReplaceChange(listing, 2, seen == a ? b : a), {}).Result;
        }
        if (!result.Ok) {
            std::fprintf(stderr, "%s\n", DoorResultText(result).c_str());
            return 1;
        }
        if (write(STDOUT_FILENO, ".", 1) != 1) return 3;
    }
    return 0;
}
