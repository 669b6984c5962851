#pragma once

#include <QString>

// The script pane's cutting: the learner pastes a plain script and moves it,
// sentence by sentence, into the line editor.
class TSrtEditorScript {
 public:
  // Removes the text before `caret` from `script` and gives it cleaned: lines
  // that are blank dropped, the rest trimmed and joined by single blanks.
  static QString TakeBeforeCaret(QString &script, int caret);
  // The line's text with `cut` added: after CR LF when the line holds text.
  static QString AddToLine(const QString &line, const QString &cut);
};
