// Real tone output, the first that works: the PC speaker input device, the
// console tone ioctl on a Linux virtual terminal, else the terminal bell.
#pragma once
#include <functional>

#include "platform/speaker_state.h"

// Sounds one tone and returns when it has played. On the bell, `ring` is called
// once at the start of a burst (tones less than half a second apart).
void PlayToneOnDevice(ToneDevice& device, double frequency, double seconds, const std::function<void()>& ring);
// Cuts the tone playing now and every later one short (the program is ending).
void MuteTones(ToneDevice& device);
