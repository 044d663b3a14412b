/*
 * Keeps one pending fault for each file step, which injecting replaces and taking uses up.
 */
#include "platform/file_faults.h"
#include "platform/file_faults_testing.h"

namespace {

struct Fault {
    int Error = 0;
    int Times = 0;
};
Fault Faults[static_cast<int>(FileStep::Count)];

}  // namespace

void InjectFileFault(FileStep step, int error_number, int times) {
    Faults[static_cast<int>(step)] = {error_number, times};
}

int TakeFileFault(FileStep step) {
    Fault& fault = Faults[static_cast<int>(step)];
    // Injected with 2 times, a fault is returned twice, then 0 follows.
    if (fault.Times == 0) return 0;
    --fault.Times;
    return fault.Error;
}

void ClearFileFaults() {
    for (Fault& fault : Faults) fault = {};
}
