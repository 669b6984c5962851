#pragma once

#include <QObject>

#include <functional>

class QLineEdit;

// The keyboard and mouse rules of a fixed-format time field on a line edit:
// only the arrow keys and the digits of the main keyboard get through, a
// digit overwrites the one at the caret when `typeDigit` takes it, the caret
// never rests on a separator, and nothing can be pasted or dropped in.
class TTimeFieldKeys : public QObject {
 public:
  // shown text, caret, digit: true when the digit may stand there.
  using DigitTest = std::function<bool(const QString &, int, QChar)>;

  TTimeFieldKeys(QLineEdit *edit, DigitTest typeDigit);

  std::function<void()> OnLeave;

 protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

 private:
  bool keyPress(class QKeyEvent *key);
  void placeCaret();

  QLineEdit *m_edit;
  DigitTest m_typeDigit;
};
