#pragma once

// A dialog that holds the learner's unsaved work and would ask before it
// closes: when the program ends with nobody there to answer (logout, kill),
// the close calls SaveUnattended before it dismisses the dialog, and the
// dialog keeps what it can without a question (what it can't is logged).
// Main thread only.
class IUnattendedSave {
 public:
  virtual ~IUnattendedSave() = default;
  virtual void SaveUnattended() = 0;
};
