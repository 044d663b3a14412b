/*
 * Finds the widest vector step the machine supports and keeps the step now in use, which a limit
 * can lower but not raise beyond the machine's.
 */
#include "textscan/scan_width.h"

#include "textscan/scan_width_testing.h"

#include <algorithm>

namespace {

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
int MachineWidth() {
    // Needed before __builtin_cpu_supports, as this runs while start-up values are still being
    // set.
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx512bw")) return 64;
    return __builtin_cpu_supports("avx2") ? 32 : 16;
}
bool MachineBits() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("popcnt") && __builtin_cpu_supports("bmi2");
}
#else
int MachineWidth() { return 16; }
bool MachineBits() { return false; }
#endif

// Must stand before Width, which copies it: start-up values within a file are set in order.
const int MachineScanWidth = MachineWidth();
int Width = MachineScanWidth;
}  // namespace

int ScanWidth() { return Width; }

void LimitScanWidth(int bytes) { Width = std::min(bytes, MachineScanWidth); }

// Asked for by other files' start-up too, so found when first asked for.
bool MachineCountsBits() {
    static const bool counts = MachineBits();
    return counts;
}
