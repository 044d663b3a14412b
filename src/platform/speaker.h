// The PC speaker: tones of a frequency and a length in clock ticks (1/18.2 s).
// In background mode tones are queued and played while the program goes on.
#pragma once

void SetToneBackground(bool background);
void PlayTone(double frequency, double ticks);

// For backends: plays tones through `sound` on a worker thread, in order.
void QueueTone(void (*sound)(double frequency, double seconds), double frequency, double seconds);
// Blocks until the queue has played out (before the program ends).
void DrainTones();
