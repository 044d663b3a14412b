// A test hook of the scan's width; only tests (and the scan's bench) include this.
#pragma once

// Steps of at most this many bytes, as far as the machine has them, so a test
// can try every form; 64 gives back the machine's widest.
void LimitScanWidth(int bytes);
