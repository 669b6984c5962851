#pragma once

#include "subtitles/TRxLrcLinkNoting.h"

// The engine of the document comparison tool: a dictation engine of its own
// class, so the tool can tell its documents apart.
class TRxLrcLinkNoting_dComp : public TRxLrcLinkNoting {
 public:
  using TRxLrcLinkNoting::TRxLrcLinkNoting;
};
