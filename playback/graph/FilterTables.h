#pragma once

#include "playback/graph/CFGFilter.h"

#include <memory>
#include <vector>

// An owning table of descriptors.
using TLt_FGFtr = std::vector<std::unique_ptr<CFGFilter>>;

// The program's built-in sources, enabled by bits of the source mask (the UDP
// reader always). File names carry no folder yet.
void AddBuiltInSources(TLt_FGFtr &sources, uint32_t sourceMask);
// The built-in splitters and decoders. A row whose bit is clear stays, with the
// lowest usable merit and " (low merit)" after its name.
void AddBuiltInTransforms(TLt_FGFtr &transforms, uint32_t sourceMask, uint32_t transformMask);
// Filters of the first built-in and ffdshow folders, with full paths.
void AddBiFilters(TLt_FGFtr &sources, TLt_FGFtr &transforms);
// Filters of the second built-in folder, with full paths.
void AddMegaFilters(TLt_FGFtr &sources, TLt_FGFtr &transforms);
