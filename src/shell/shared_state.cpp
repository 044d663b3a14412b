/*
 * Defines the one record that the shell's screens share.
 */
#include "shell/shared_state.h"

SharedValues Shared;
