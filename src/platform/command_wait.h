// The wait of a command that runs until it is ended (a watcher): it sleeps in
// one poll until its next look is due, a change in the door directory wakes it
// (platform/change_watch), SIGINT or SIGTERM comes, or the reader of its output
// has gone, so `| head -1` ends it at once even while nothing happens.
#pragma once
#include <csignal>

#include "platform/change_watch.h"
#include "platform/owned_descriptor.h"

enum class CommandWake {
    Due,           // the time asked for has passed
    Changed,       // an entry of the door directory changed
    Ended,         // SIGINT or SIGTERM
    OutputClosed,  // the output's reader has gone (or it hung up)
};

// While it lives SIGINT and SIGTERM only end the waits (a signal ignored by
// whoever started the program stays ignored); at its end the handlers before
// it are back and its wake pipe is closed.
class CommandEndSignals {
public:
    CommandEndSignals();
    CommandEndSignals(const CommandEndSignals&) = delete;
    CommandEndSignals& operator=(const CommandEndSignals&) = delete;
    ~CommandEndSignals();
    // Readable once an ending signal came; -1 when no pipe could be had.
    int WakeDescriptor() const { return WakeRead.Get(); }

private:
    OwnedDescriptor WakeRead, WakeWrite;
    struct sigaction Previous[2] = {};
    bool Installed[2] = {};
};

// Blocks for at most `seconds`.
CommandWake AwaitCommandEvent(const CommandEndSignals& ends, ChangeWatch& watch, double seconds, int output);
