/*
 * Rescales a call count by the time its calls took.
 */
#include "terminal/terminal_key_poll.h"

#include <algorithm>

int NextInputPollCalls(int calls, double seconds) {
    double grown = 2.0 * calls;
    // 64 calls in 0.016 s give 16.
    double wanted = seconds > 0 ? std::min(grown, calls * (InputPollInterval / seconds)) : grown;
    return static_cast<int>(std::clamp(wanted, 1.0, static_cast<double>(InputPollCallsAtMost)));
}
