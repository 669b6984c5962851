/*
 * Checks how the question about saving changes is asked and answered. ConfirmSaveW goes to the
 * installed presenter, or to a message box when there is none, and returns one of four answers.
 * The presenter, the UI language and the scripted message box are replaced for a test and must be
 * put back afterwards, because later tests use the same global slots.
 */
#include "foundation/ConfirmSaveW.h"

#include "foundation/TFmDlg_Confirm_SaveW.h"
#include "foundation/UiLanguage.h"
#include "support/ScriptedMessageBox.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Installs itself on construction and restores the language before it on destruction, so it also
// cleans up when a test returns early. The cast in ApplyLangToForm requires that no other kind of
// form is translated while it is active.
struct RecordingLanguage : IUiLanguage {
  RecordingLanguage() { previous = SetUiLanguage(this); }
  ~RecordingLanguage() override { SetUiLanguage(previous); }
  int UiLangId() override { return kUiLangChs; }
  void ApplyLangToForm(QWidget *form) override {
    translated.append(form->objectName());
    static_cast<TFmDlg_Confirm_SaveW *>(form)->btnSaveAs->setText("Save as");
  }
  IUiLanguage *previous;
  QStringList translated;
};

TEST(ConfirmSaveDialog, EachButtonGivesItsAnswer) {
  struct Row {
    const char *button;
    int answer;
  } rows[] = {{"btnSave", 6}, {"btnSaveAs", 4}, {"btnNo", 7}, {"btnCancel", 2}};
  // Each row needs a new dialog, so that its result cannot come from the button clicked before.
  // click() works without showing the dialog.
  for (const Row &row : rows) {
    SCOPED_TRACE(row.button);
    TFmDlg_Confirm_SaveW dialog;
    dialog.findChild<QPushButton *>(row.button)->click();
    EXPECT_EQ(dialog.result(), row.answer);
  }
  TFmDlg_Confirm_SaveW closed;
  closed.reject();
  EXPECT_EQ(closed.result(), kSaveAnswerCancel) << "Escape and the close box cancel";
}

TEST(ConfirmSaveDialog, ThePresenterAsksInTheUiLanguage) {
  RecordingLanguage language;
  TConfirmSaveDialogPresenter presenter;
  IConfirmSavePresenter *previous = SetConfirmSavePresenter(&presenter);
  QString shownMessage, saveAsText;
  // Must be queued before ConfirmSaveW, which blocks until the dialog closes; the timer fires
  // inside the dialog's own event loop. The texts are copied there because the dialog may be gone
  // once the call returns.
  QTimer::singleShot(0, [&] {
    auto *dialog = qobject_cast<TFmDlg_Confirm_SaveW *>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    shownMessage = dialog->lbMsg->text();
    saveAsText = dialog->btnSaveAs->text();
    dialog->btnSaveAs->click();
  });
  EXPECT_EQ(ConfirmSaveW("modified?"), kSaveAnswerSaveAs);
  // The presenter is a local object, so the global pointer must not outlive this test.
  SetConfirmSavePresenter(previous);
  EXPECT_EQ(shownMessage, "modified?");
  EXPECT_EQ(language.translated, QStringList{"FmDlg_Confirm_SaveW"});
  EXPECT_EQ(saveAsText, "Save as");
}

// Relies on no presenter being installed. The box has no button for saving under another name, and
// OK, which it does not offer, counts as cancel.
TEST(ConfirmSaveW, WithoutTheDialogTheMessageBoxAsks) {
  struct Row {
    int messageBoxAnswer;
    int expected;
  } rows[] = {{kIdYes, kSaveAnswerSave},
              {kIdNo, kSaveAnswerDontSave},
              {kIdCancel, kSaveAnswerCancel},
              {kIdOk, kSaveAnswerCancel}};
  for (const Row &row : rows) {
    SCOPED_TRACE(row.messageBoxAnswer);
    ScriptedMessageBox box;
    box.answer(row.messageBoxAnswer);
    EXPECT_EQ(ConfirmSaveW("modified?"), row.expected);
    ASSERT_EQ(box.shown().size(), 1);
    EXPECT_EQ(box.shown()[0].buttons, kMbYes | kMbNo | kMbCancel);
  }
}

TEST(ConfirmSaveW, AnswersOutsideTheFourCancel) {
  struct Fixed : IConfirmSavePresenter {
    int AskSave(const QString &) override { return answer; }
    int answer = 0;
  } fixed;
  IConfirmSavePresenter *previous = SetConfirmSavePresenter(&fixed);
  // The accepted answers are 2, 4, 6 and 7; these values lie between and around them.
  for (int answer : {0, 1, 3, 5, 8, -1}) {
    fixed.answer = answer;
    EXPECT_EQ(ConfirmSaveW("?"), kSaveAnswerCancel) << answer;
  }
  SetConfirmSavePresenter(previous);
}

}  // namespace
