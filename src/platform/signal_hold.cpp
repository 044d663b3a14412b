/*
 * Saves the thread's mask and restores exactly that, so an inner hold's end leaves an outer hold's
 * signals still blocked.
 */
#include "platform/signal_hold.h"

#include <pthread.h>

#include <initializer_list>

EndingSignalsHeld::EndingSignalsHeld() {
    sigset_t ending;
    sigemptyset(&ending);
    for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGXFSZ, SIGPIPE}) sigaddset(&ending, signal);
    pthread_sigmask(SIG_BLOCK, &ending, &Previous);
}

EndingSignalsHeld::~EndingSignalsHeld() { pthread_sigmask(SIG_SETMASK, &Previous, nullptr); }
