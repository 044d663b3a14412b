#include "platform/speaker_state.h"

// Never destroyed: the detached worker still waits on its condition variables
// when the program exits, and destroying them would block the exit for ever.
SpeakerState& Speaker() {
    static SpeakerState& state = *new SpeakerState;
    return state;
}
