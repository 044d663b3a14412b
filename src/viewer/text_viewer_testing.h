// A look into the viewing from outside; only tests (and the viewer's bench) include this.
#pragma once
#include "viewer/viewing.h"

// The viewing under way, or the last one.
const Viewing& CurrentViewing();
