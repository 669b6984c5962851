/*
 * Swaps itself in as the message box presenter and puts the previous one back when destroyed, so
 * nested instances must go in the reverse order of their making.
 */
#include "support/ScriptedMessageBox.h"

ScriptedMessageBox::ScriptedMessageBox() : previous_(SetMessageBoxPresenter(this)) {}

ScriptedMessageBox::~ScriptedMessageBox() { SetMessageBoxPresenter(previous_); }

int ScriptedMessageBox::Show(const QString &text, int buttons, int defaultButton) {
  shown_.append({text, buttons, defaultButton});
  if (!answers_.isEmpty()) return answers_.takeFirst();
  return buttons == kMbOk ? kIdOk : kIdCancel;
}

QStringList ScriptedMessageBox::texts() const {
  QStringList texts;
  for (const Shown &box : shown_) texts << box.text;
  return texts;
}
