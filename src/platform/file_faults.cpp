#include <optional>

#include "platform/file_faults_testing.h"
#include "platform/files.h"

namespace {

std::optional<int> Faults[static_cast<int>(FileStep::Count)];

}  // namespace

void InjectFileFault(FileStep step, int error_number) { Faults[static_cast<int>(step)] = error_number; }

int TakeFileFault(FileStep step) {
    auto& fault = Faults[static_cast<int>(step)];
    if (!fault) return 0;
    int error = *fault;
    fault.reset();
    return error;
}

void ClearFileFaults() {
    for (auto& fault : Faults) fault.reset();
}
