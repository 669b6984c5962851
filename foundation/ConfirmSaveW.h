#pragma once

#include <QString>

// Answers of the question whether a modified file is to be saved.
constexpr int kSaveAnswerSave = 6;
constexpr int kSaveAnswerSaveAs = 4;
constexpr int kSaveAnswerDontSave = 7;
constexpr int kSaveAnswerCancel = 2;

// Shows the four-button save question and gives its answer. The program
// registers the dialog at start-up; tests register scripted answers.
class IConfirmSavePresenter {
 public:
  virtual ~IConfirmSavePresenter() = default;
  virtual int AskSave(const QString &message) = 0;
};

// Registers the presenter (not owned); returns the one it replaces.
IConfirmSavePresenter *SetConfirmSavePresenter(IConfirmSavePresenter *presenter);

// One of the four answers. Without a presenter the message box asks with Yes
// (save), No (don't save) and Cancel, so a question is never answered by
// dropping the learner's edits; any other result counts as Cancel.
int ConfirmSaveW(const QString &message);
