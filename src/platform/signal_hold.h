// The ending signals held back while a door file is rewritten, in the console
// and in the commands alike: a signal that comes meanwhile is acted on once
// the rewrite is over, so no signal leaves a file half written.
#pragma once
#include <signal.h>

struct HeldSignals {
    sigset_t Previous;
};

// Blocks SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGXFSZ and SIGPIPE for this thread.
HeldSignals HoldEndingSignals();
// Puts the mask back; a signal that came meanwhile is delivered now.
void ReleaseEndingSignals(const HeldSignals& held);

// The ending signals held for as long as the guard lives, and let go on every
// way out of its scope, an exception included.
class EndingSignalsHeld {
public:
    EndingSignalsHeld() : Held(HoldEndingSignals()) {}
    EndingSignalsHeld(const EndingSignalsHeld&) = delete;
    EndingSignalsHeld& operator=(const EndingSignalsHeld&) = delete;
    ~EndingSignalsHeld() { ReleaseEndingSignals(Held); }

private:
    HeldSignals Held;
};
