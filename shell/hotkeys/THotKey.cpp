/*
 * Turns key events into a shortcut held in value_, of which the displayed text is just a view. Tab
 * reaches keyPressEvent by way of the event override; a usable combination is stored and signalled
 * there, while anything else changes the text alone.
 */
#include "shell/hotkeys/THotKey.h"

#include "platform/win/VirtualKeys.h"

#include <QKeyEvent>

namespace {

QString modifierText(Qt::KeyboardModifiers mods) {
  QString text;
  if (mods & Qt::ControlModifier) text += "Ctrl+";
  if (mods & Qt::ShiftModifier) text += "Shift+";
  if (mods & Qt::AltModifier) text += "Alt+";
  return text;
}

}  // namespace

THotKey::THotKey(QWidget *parent) : QLineEdit(parent) {
  setReadOnly(true);
  setContextMenuPolicy(Qt::NoContextMenu);
}

void THotKey::SetHotKey(quint16 shortCut) {
  value_ = shortCut;
  setText(VirtualKeys::ShortCutToText(shortCut));
}

// Tab and Shift+Tab are keys to bind here, not focus moves.
bool THotKey::event(QEvent *event) {
  if (event->type() == QEvent::KeyPress) {
    auto *key = static_cast<QKeyEvent *>(event);
    // Qt reports Shift+Tab as Key_Backtab, so both codes are needed.
    if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
      keyPressEvent(key);
      return true;
    }
  }
  return QLineEdit::event(event);
}

void THotKey::keyPressEvent(QKeyEvent *event) {
  event->accept();
  // A key held down would otherwise store and signal the same shortcut again and again.
  if (event->isAutoRepeat()) return;
  // Backspace with a modifier doesn't clear; it goes on to the conversion below like other
  // combinations.
  if (event->key() == Qt::Key_Backspace && event->modifiers() == Qt::NoModifier) {
    SetHotKey(0);
    emit hotKeyChanged();
    return;
  }
  const quint16 shortCut =
      VirtualKeys::ShortCutOfKey(event->keyCombination(), event->nativeScanCode());
  if (VirtualKeys::VirtualKeyOf(shortCut) == 0) {  // a modifier alone, or a key we can't store
    setText(modifierText(event->modifiers()));
    return;
  }
  SetHotKey(shortCut);
  emit hotKeyChanged();
}

void THotKey::keyReleaseEvent(QKeyEvent *event) {
  event->accept();
  // Brings back the stored shortcut's text after modifiers were shown alone.
  SetHotKey(value_);
}

#include "moc_THotKey.cpp"
