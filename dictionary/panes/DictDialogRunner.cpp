/*
 * Keeps one runner for the whole process, created on first use, and shows each dialog through it
 * or, while it is empty, through exec().
 */
#include "dictionary/panes/DictDialogRunner.h"

#include <QDialog>

namespace {
DictDialogRunner &runner() {
  static DictDialogRunner shared;
  return shared;
}
}  // namespace

DictDialogRunner SetDictDialogRunner(DictDialogRunner next) {
  DictDialogRunner previous = std::move(runner());
  runner() = std::move(next);
  return previous;
}

int RunDictDialog(QDialog &dialog) { return runner() ? runner()(dialog) : dialog.exec(); }
