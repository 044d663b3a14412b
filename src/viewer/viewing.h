// One viewing's records, each changed only by its own part and handed by the
// viewing to the parts that read it; all of them start afresh at each viewing.
#pragma once
#include "viewer/viewer_buffered_lines.h"
#include "viewer/viewer_reading.h"
#include "viewer/viewer_run.h"
#include "viewer/viewer_status.h"

struct Viewing {
    ViewerReading Reading;
    BufferedLines Buffered;
    ViewerStatus Status;
    ViewerRun Run;
};
