// Test hooks of the file steps; only tests include this.
#pragma once

enum class FileStep;  // platform/file_faults.h

// The next file operation of this kind (the next `times` of them) fails with this errno.
void InjectFileFault(FileStep step, int error_number, int times = 1);
void ClearFileFaults();
