#pragma once

#include <QString>
#include <QtGlobal>

// Main, first and second auxiliary subtitle files.
struct TSubtFileSet {
  QString main;
  QString aux1;
  QString aux2;
};

// The subtitle manager's modal dialogs. TSubtDialogs is the program's; tests
// use fakes. Main thread only.
class ISubtDialogs {
 public:
  virtual ~ISubtDialogs() = default;
  // The assignment dialog (TFmMFPrj_subT) over the pool's files, with
  // `preselection` put in when given; the set chosen when it closed.
  virtual TSubtFileSet ShowSubtConfig(const TSubtFileSet *preselection) = 0;
  // The new-subtitle dialog (TFmSvSubt_new) in `mode`; the file it wrote, or empty.
  virtual QString NewBlankSubt(quint32 mode) = 0;
};
