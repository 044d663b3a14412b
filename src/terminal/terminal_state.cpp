/*
 * Holds the backend's single state record, handed out by reference.
 */
#include "terminal/terminal_state.h"

namespace {

TerminalState State;

}  // namespace

TerminalState& Terminal() { return State; }
