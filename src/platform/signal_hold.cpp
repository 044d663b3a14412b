/*
 * Blocks the signals by swapping the thread's mask and keeps the mask from before, so an inner
 * hold's release leaves an outer one in force.
 */
#include "platform/signal_hold.h"

#include <pthread.h>

#include <initializer_list>

HeldSignals HoldEndingSignals() {
    sigset_t ending;
    sigemptyset(&ending);
    for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGXFSZ, SIGPIPE}) sigaddset(&ending, signal);
    HeldSignals held;
    pthread_sigmask(SIG_BLOCK, &ending, &held.Previous);
    return held;
}

void ReleaseEndingSignals(const HeldSignals& held) { pthread_sigmask(SIG_SETMASK, &held.Previous, nullptr); }
