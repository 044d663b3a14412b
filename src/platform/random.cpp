// splitmix64: small, fast and good enough for speckles and made-up names.
#include "platform/random.h"

#include <cmath>

void SeedRandom(RandomGenerator& random, double seed) {
    // The sign is dropped and only thousandths count: 12.3456 and -12.3456 both give 12345, and so
    // the same sequence.
    unsigned long long bits = static_cast<unsigned long long>(std::fabs(seed) * 1000.0);
    random.State = bits * 0x9e3779b97f4a7c15ULL + 0x632be59bd9b4e019ULL;
}

float RandomNumber(RandomGenerator& random) {
    unsigned long long z = (random.State += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    z ^= z >> 31;
    // The shift leaves at most 16777215, which a float holds exactly.
    return static_cast<float>(z >> 40) * 0x1.0p-24f;
}
