/*
 * Keeps the owners alive as a chain: each saves the previous Current in Before and puts it back at
 * its end, so owners must end in the reverse order of their making.
 */
#include "platform/platform_owner.h"

#include <cstdio>
#include <cstdlib>

namespace {

// The innermost owner's platform: the one pointer the screen routines reach it by.
Platform* Current = nullptr;

const PlatformBackend NoBackend{};

}  // namespace

PlatformOwner::PlatformOwner(const PlatformBackend& backend, int rows) : Before(Current) {
    Owned.Backend = backend;
    // Must come before ResetScreen, which is given only the row count and no screen.
    Current = &Owned;
    ResetScreen(rows);
}

PlatformOwner::~PlatformOwner() { Current = Before; }

Platform& CurrentPlatform() {
    if (!Current) {
        std::fputs("bvconfig: the screen was used before it was set up\n", stderr);
        std::abort();
    }
    return *Current;
}

TextScreen& Screen() { return CurrentPlatform().Screen; }

void AttachBackend(const PlatformBackend& backend) { CurrentPlatform().Backend = backend; }
// Unlike CurrentPlatform, this works with no owner alive and gives an empty backend.
const PlatformBackend& Backend() { return Current ? Current->Backend : NoBackend; }
