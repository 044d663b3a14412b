// The one owner of what the program draws on and reads from: the screen model
// and the backend attached to it (the real terminal, the machine's clock
// alone, or a test's simulation). Screen() and Backend() reach the innermost
// owner alive: drawing routines take no screen argument.
#pragma once
#include "platform/backend.h"
#include "platform/text_screen.h"

struct ChangeWatch;  // platform/change_watch.h

struct Platform {
    TextScreen Screen;
    PlatformBackend Backend;
    ChangeWatch* Watch = nullptr;  // offered to the key waits while a screen follows a file
    bool TonesInBackground = false;  // tones are queued, the caller goes on
};

// Makes its platform the one the screen and the platform calls reach while it
// lives (with a fresh screen model of `rows` rows); at its end the one before
// it is reached again, however its scope is left. Made by main's terminal, a
// command's run and a test's simulation.
class PlatformOwner {
public:
    explicit PlatformOwner(const PlatformBackend& backend, int rows = LeastTerminalRows);
    PlatformOwner(const PlatformOwner&) = delete;
    PlatformOwner& operator=(const PlatformOwner&) = delete;
    ~PlatformOwner();

private:
    Platform Owned;
    Platform* Before;
};

// The platform of the innermost owner alive; the program ends with a report
// when a screen is drawn with none.
Platform& CurrentPlatform();
