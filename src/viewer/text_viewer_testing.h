// The viewing handed in by its owner, so that a test (and the viewer's bench)
// can look into it while it runs and after; only they include this.
#pragma once
#include <string_view>

#include "shell/console.h"
#include "viewer/viewing.h"

// ViewTextFile on `viewing`, which starts afresh.
void ViewTextFile(const Console& console, Viewing& viewing, std::string_view file_name);
