// The generator of made-up posts from the built-in name and tagline lists.
#pragma once
#include <cstddef>

#include "platform/random.h"
#include "shell/console.h"

// An index into a list of `entries` entries, 1 to entries: r x (entries - 1) + 1
// rounded halves-to-even, so the first and last come up half as often.
long long DrawListIndex(RandomGenerator& random, size_t entries);

void FakeAutoMessageGenerator(Console& console);
