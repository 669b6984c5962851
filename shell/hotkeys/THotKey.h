#pragma once

#include <QLineEdit>

// The key control: shows a shortcut as its text and takes the next key
// combination pressed on it as the new one; Backspace alone clears it. While a
// modifier is held alone it shows the modifiers and keeps its value, so a
// modifier alone never becomes a key. Values are the platform's 16-bit
// shortcuts (VirtualKeys.h).
class THotKey : public QLineEdit {
  Q_OBJECT
 public:
  explicit THotKey(QWidget *parent = nullptr);

  quint16 HotKey() const { return value_; }
  // Sets the shortcut without raising hotKeyChanged.
  void SetHotKey(quint16 shortCut);

 signals:
  // A key combination was pressed on the control; HotKey() is the new value.
  void hotKeyChanged();

 protected:
  bool event(QEvent *event) override;
  void keyPressEvent(QKeyEvent *event) override;
  void keyReleaseEvent(QKeyEvent *event) override;

 private:
  quint16 value_ = 0;
};
