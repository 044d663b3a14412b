// The ending signals held back while a door file is rewritten, in the console
// and in the commands alike: a signal that comes meanwhile is acted on once
// the rewrite is over, so no signal leaves a file half written.
#pragma once
#include <signal.h>

// Blocks SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGXFSZ and SIGPIPE for this thread
// while it lives; its end puts the mask back, and a signal that came meanwhile
// is delivered then, on every way out of the scope that holds it.
struct EndingSignalsHeld {
    EndingSignalsHeld();
    ~EndingSignalsHeld();
    EndingSignalsHeld(const EndingSignalsHeld&) = delete;
    EndingSignalsHeld& operator=(const EndingSignalsHeld&) = delete;
    sigset_t Previous;
};
