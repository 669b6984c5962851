#pragma once

#include "platform/dshow/Interfaces.h"

// Replaces the splitter behind the source of a DVD file by the "Mpeg Splitter"
// and reconnects its neighbours (conversion graphs). Main thread.
class TvobFilterHandler {
 public:
  // 0 with the Mpeg Splitter handed back (the one found or the new one); -1 on
  // failure: no connected source although required, no filter after it, or
  // the new splitter could not be made (a message names its file) or joined.
  int BuildChain(IGraphBuilder *graph, bool requireSource, ComPtr<IBaseFilter> *splitter);
};
