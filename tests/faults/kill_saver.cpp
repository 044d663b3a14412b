// Loads BRIVELLE.DAT and saves it with post 2 edited to the other variant, over
// and over (or COUNT times), writing one byte to standard output after each
// save. Usage: kill_saver DIRECTORY [COUNT]
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "automsg/automessage_file.h"
#include "kill_contents.h"
#include "platform/program_end.h"
#include "platform/simulation.h"

int main(int argc, char** argv) {
    if (argc < 2 || chdir(argv[1]) != 0) return 2;
    long count = argc > 2 ? std::atol(argv[2]) : -1;
    StartSimulation();  // the clock only dates the posts' check; the files are real
    const std::string a = KillPost(2, 'A'), b = KillPost(2, 'B');
    try {
        for (long i = 0; count < 0 || i < count; ++i) {
            AutoMessageList = AutoMessageListRecord{};
            LoadAutoMessages([](const AutoMessage&, int) {});
            AutoMessageList.ReplaceSlot = 2;
            AutoMessageList.PendingReplacement = AutoMessageList.ShownSlots[2] == a ? b : a;
            SaveAutoMessages();
            if (write(STDOUT_FILENO, ".", 1) != 1) return 3;
        }
    } catch (const ProgramEnd& end) {
        std::fprintf(stderr, "%s\n", end.Report.c_str());
        return end.Status == 0 ? 1 : end.Status;
    }
    return 0;
}
