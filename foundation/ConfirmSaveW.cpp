/*
 * Puts the save question to the registered presenter, or to a message box when there is none, and
 * reduces either result to the kSaveAnswer values.
 */
#include "foundation/ConfirmSaveW.h"

#include "foundation/QzMessageBox.h"

namespace {
IConfirmSavePresenter *g_savePresenter = nullptr;

int normalized(int answer) {
  switch (answer) {
    case kSaveAnswerSave:
    case kSaveAnswerSaveAs:
    case kSaveAnswerDontSave:
      return answer;
    default:
      // An unexpected result, 0 for example, must not pass for a decision to save or drop.
      return kSaveAnswerCancel;
  }
}
}  // namespace

IConfirmSavePresenter *SetConfirmSavePresenter(IConfirmSavePresenter *presenter) {
  // The old presenter is handed back so that a temporary replacement can restore it.
  IConfirmSavePresenter *previous = g_savePresenter;
  g_savePresenter = presenter;
  return previous;
}

int ConfirmSaveW(const QString &message) {
  if (g_savePresenter) return normalized(g_savePresenter->AskSave(message));
  const int answer = QzMessageBoxEx(message, kMbYes | kMbNo | kMbCancel, kDefYes);
  if (answer == kIdYes) return kSaveAnswerSave;
  if (answer == kIdNo) return kSaveAnswerDontSave;
  return kSaveAnswerCancel;
}
