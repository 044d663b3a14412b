/*
 * Runs a routine and turns the three ways it can stop, a return or one of two exceptions, into
 * flags; other exceptions reach the caller.
 */
#include "support/run_outcome.h"

#include "platform/program_end.h"
#include "platform/simulation.h"

RunOutcome RunRoutine(const std::function<void()>& routine) {
    RunOutcome outcome;
    try {
        routine();
        outcome.Returned = true;
    } catch (const ScriptEnded&) {
        outcome.WaitingForKey = true;
    } catch (const ProgramEnd& end) {
        outcome.Ended = true;
        outcome.Status = end.Status;
        outcome.Report = end.Report;
    }
    return outcome;
}
