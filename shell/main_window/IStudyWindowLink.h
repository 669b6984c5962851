#pragma once

// A study window as the program keeps it for the run: made at its start-up
// step by the program body (CreateStudyWindows), owned by the main window and
// freed before it, newest first. A link registers the window's services with
// the main window when made and unregisters them when freed, and answers the
// window's upward interface (declared beside the window) for it.
class IStudyWindowLink {
 public:
  virtual ~IStudyWindowLink() = default;
};
