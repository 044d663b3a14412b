// Real tone output, the first that works: the PC speaker input device, the
// console tone ioctl on a Linux virtual terminal, else the terminal bell.
#pragma once

// Sounds one tone and returns when it has played. On the bell, `ring` is called
// once at the start of a burst (tones less than half a second apart).
void PlayToneOnDevice(double frequency, double seconds, void (*ring)());
// Cuts the tone playing now and every later one short (the program is ending).
void MuteTones();
