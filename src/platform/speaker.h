// The PC speaker: tones of a frequency and a length in clock ticks (1/18.2 s).
// In background mode tones are queued and played while the program goes on.
#pragma once
#include <functional>

#include "platform/speaker_state.h"

// The current platform's tones are queued (true) or played before the call returns.
void SetToneBackground(bool background);
void PlayTone(double frequency, double ticks);

// For backends: plays tones through `sound` on the player's worker thread, in order.
void QueueTone(TonePlayer& player, const std::function<void(double frequency, double seconds)>& sound,
               double frequency, double seconds);
// Blocks until the queue has played out (before the program ends).
void DrainTones(TonePlayer& player);
