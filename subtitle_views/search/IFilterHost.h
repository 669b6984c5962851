#pragma once

// The window whose tool strip holds the keyword filter panel (the subtitle
// viewer). It implements this; tests use fakes. Main thread only.
class IFilterHost {
 public:
  virtual ~IFilterHost() = default;
  // The run button's action: rebuild showing only matching sentences.
  virtual void RunFilter() = 0;
  virtual void SetToolStripHeight(int height) = 0;
};
