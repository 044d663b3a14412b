// Deletes every post at once, after an alarm and a confirmation.
#pragma once

void MassKill();
