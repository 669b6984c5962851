#pragma once

#include "platform/dshow/Guid.h"

#include <vector>

// The media types the external video and audio decoders register, as flat
// lists major, subtype, ... over all their pins. Built on first use and kept
// until the program ends; descriptors share the ffdshow and MPC lists.
struct ExternalTypeLists {
  std::vector<GUID> ffdshowVideo;
  std::vector<GUID> ffdshowAudio;
  std::vector<GUID> mpcVideo;
  std::vector<GUID> divx;
};

const ExternalTypeLists &BuildExternalTypeLists();
