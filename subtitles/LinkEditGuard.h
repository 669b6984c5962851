#pragma once

#include "subtitles/TTntRichEdit_Rx.h"

// While the time-link engine edits its own text: the document stays frozen
// and the engine's formatting and programmatic-change switches stay on, so the
// owner's change handler ignores the edits. Both end with the guard.
class LinkEditGuard {
 public:
  LinkEditGuard(TTntCustomRichEdit_Rx *editor, bool &formatting, bool &programmatic)
      : editor_(editor), formatting_(formatting), programmatic_(programmatic) {
    editor_->freeze();
    formatting_ = programmatic_ = true;
  }
  ~LinkEditGuard() {
    formatting_ = programmatic_ = false;
    editor_->unfreeze();
  }
  LinkEditGuard(const LinkEditGuard &) = delete;
  LinkEditGuard &operator=(const LinkEditGuard &) = delete;

 private:
  TTntCustomRichEdit_Rx *editor_;
  bool &formatting_;
  bool &programmatic_;
};
