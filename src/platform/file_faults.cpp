/*
 * Keeps fault sets as a stack linked through Before; injecting, taking and clearing reach only the
 * top one.
 */
#include "platform/file_faults.h"

#include <cstdio>
#include <cstdlib>

namespace {

// The test's faults while it injects any; null in the program.
FileFaultsInjected* Installed = nullptr;

}  // namespace

FileFaultsInjected::FileFaultsInjected() : Before(Installed) { Installed = this; }

// Sets must end in the reverse order of their making, or the pointer could be left on a dead one.
FileFaultsInjected::~FileFaultsInjected() { Installed = Before; }

void InjectFileFault(FileStep step, int error_number, int times) {
    if (!Installed) {
        std::fputs("bvconfig: a file fault was injected with no FileFaultsInjected alive\n", stderr);
        std::abort();
    }
    // Replaces what was left for this step; counts do not add up.
    Installed->Faults[static_cast<int>(step)] = {error_number, times};
}

int TakeFileFault(FileStep step) {
    if (!Installed) return 0;
    FileFaultsInjected::Fault& fault = Installed->Faults[static_cast<int>(step)];
    // With Times at 2, two calls give the error and the third gives 0.
    if (fault.Times == 0) return 0;
    --fault.Times;
    return fault.Error;
}

void ClearFileFaults() {
    if (!Installed) return;
    for (FileFaultsInjected::Fault& fault : Installed->Faults) fault = {};
}
