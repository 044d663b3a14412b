// Deletes every post at once, after an alarm and a confirmation.
#pragma once
#include "shell/console.h"

void MassKill(Console& console);
