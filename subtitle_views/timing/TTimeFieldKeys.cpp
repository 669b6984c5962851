/*
 * Filters the events of a line edit so that a time of fixed layout can be overtyped but not
 * otherwise edited by hand. A typed digit has to pass the DigitTest, and after typing, moving,
 * clicking or focusing, placeCaret selects the one character the next digit will replace. The key
 * handling takes its position from that selection.
 */
#include "subtitle_views/timing/TTimeFieldKeys.h"

#include "subtitle_views/timing/TTimeEdValue.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>

TTimeFieldKeys::TTimeFieldKeys(QLineEdit *edit, DigitTest typeDigit)
    : QObject(edit), m_edit(edit), m_typeDigit(std::move(typeDigit)) {
  // The context menu and drag and drop would change the text without passing through keyPress.
  edit->setContextMenuPolicy(Qt::NoContextMenu);
  edit->setAcceptDrops(false);
  edit->setDragEnabled(false);
  edit->installEventFilter(this);
}

bool TTimeFieldKeys::eventFilter(QObject *watched, QEvent *event) {
  if (watched != m_edit) return false;
  switch (event->type()) {
    case QEvent::KeyPress:
      return keyPress(static_cast<QKeyEvent *>(event));
    case QEvent::ShortcutOverride:
      // Keep copy, paste and undo shortcuts away from the edit.
      event->accept();
      return true;
    case QEvent::FocusIn:
      // Qt places the caret after the focus event; correct it after that.
      QTimer::singleShot(0, this, &TTimeFieldKeys::placeCaret);
      return false;
    case QEvent::MouseButtonRelease:
      QTimer::singleShot(0, this, &TTimeFieldKeys::placeCaret);
      return false;
    case QEvent::FocusOut:
      if (OnLeave) OnLeave();
      return false;
    default:
      return false;
  }
}

bool TTimeFieldKeys::keyPress(QKeyEvent *key) {
  const QString text = m_edit->text();
  // With a character selected the cursor sits behind it, so the start of the selection is the real
  // position.
  int caret = m_edit->hasSelectedText() ? m_edit->selectionStart() : m_edit->cursorPosition();
  if (key->key() == Qt::Key_Left || key->key() == Qt::Key_Right) {
    caret += key->key() == Qt::Key_Left ? -1 : 1;
    // Left from 3 lands on the colon at 2 and goes on to 1; otherwise SkipSeparators would send it
    // forward to 3 again.
    if (caret > 0 && key->key() == Qt::Key_Left && caret < text.size() && !text[caret].isDigit())
      --caret;
    m_edit->setCursorPosition(TTimeEdValue::SkipSeparators(text, std::max(caret, 0)));
    placeCaret();
    return true;
  }
  const bool mainDigit = key->key() >= Qt::Key_0 && key->key() <= Qt::Key_9 &&
                         !(key->modifiers() & (Qt::KeypadModifier | Qt::ControlModifier));
  if (mainDigit && key->text().size() == 1) {
    caret = TTimeEdValue::SkipSeparators(text, caret);
    const QChar digit = key->text()[0];
    if (m_typeDigit(text, caret, digit)) {
      QString typed = m_edit->text();  // the digit test may have reshown the value
      if (typed == text) typed[caret] = digit;
      m_edit->setText(typed);
      // After a digit at 1 the caret moves to 2, a colon, and on to 3.
      m_edit->setCursorPosition(TTimeEdValue::SkipSeparators(typed, caret + 1));
      placeCaret();
    }
  }
  return true;  // everything else, Backspace included, is swallowed
}

void TTimeFieldKeys::placeCaret() {
  const QString text = m_edit->text();
  // Working from the start of the selection makes a repeated call pick the same character and cuts
  // a wider selection down to one.
  const int start = m_edit->hasSelectedText() ? m_edit->selectionStart() : m_edit->cursorPosition();
  const int caret = TTimeEdValue::SkipSeparators(text, start);
  m_edit->setSelection(caret, caret < text.size() ? 1 : 0);
}
