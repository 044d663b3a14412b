// The one shared random generator, uniform in [0, 1).
#pragma once

void SeedRandom(double seed);
// 24 random bits, so the value stays below 1 in single precision too.
float RandomNumber();
