// The program's shared random generator, uniform in [0, 1): owned by the
// console's run and passed to what draws from it.
#pragma once

struct RandomGenerator {
    unsigned long long State = 0x9e3779b97f4a7c15ULL;  // splitmix64's
};

void SeedRandom(RandomGenerator& random, double seed);
// 24 random bits, so the value stays below 1 in single precision too.
float RandomNumber(RandomGenerator& random);
