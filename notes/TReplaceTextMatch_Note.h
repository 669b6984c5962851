#pragma once

#include "subtitle_views/search/TReplaceTextMatch.h"

// The note window's find state: it searches the active pane with these
// options; the note window replaces nothing.
class TReplaceTextMatch_Note : public TReplaceTextMatch {
 public:
  using TReplaceTextMatch::TReplaceTextMatch;
};
