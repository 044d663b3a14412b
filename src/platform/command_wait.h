// The wait of a command that runs until it is ended (a watcher): it sleeps in
// one poll until its next look is due, a change in the door directory wakes it
// (platform/change_watch), SIGINT or SIGTERM comes, or the reader of its output
// has gone, so `| head -1` ends it at once even while nothing happens.
#pragma once

enum class CommandWake {
    Due,           // the time asked for has passed
    Changed,       // an entry of the door directory changed
    Ended,         // SIGINT or SIGTERM
    OutputClosed,  // the output's reader has gone (or it hung up)
};

// From now on SIGINT and SIGTERM only end the waits (a signal ignored by
// whoever started the program stays ignored).
void CatchCommandEndSignals();
// Blocks for at most `seconds`.
CommandWake AwaitCommandEvent(double seconds, int output);
