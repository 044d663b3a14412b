// The line loop of the viewer: each line read, judged, shown or held, then at
// most one key and the page end, until the end of the file or Esc.
#pragma once

void ShowLines();
