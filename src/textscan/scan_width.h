// Which of the vector forms the searches take: the widest the machine has
// (64 bytes a step with AVX-512BW, 32 with AVX2, 16 with SSE2), chosen once at
// start, and whether it counts bits with its own POPCNT instruction.
#pragma once

// The widest step the machine takes.
int ScanWidth();
// The machine counts bits with POPCNT (and finds the n-th with PDEP).
bool MachineCountsBits();
