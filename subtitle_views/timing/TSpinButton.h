#pragma once

#include <QWidget>

class QToolButton;

// Two small arrow buttons, one above the other, that repeat while held.
class TSpinButton : public QWidget {
  Q_OBJECT

 public:
  explicit TSpinButton(QWidget *parent = nullptr);

  QToolButton *UpButton() const { return m_up; }
  QToolButton *DownButton() const { return m_down; }

 signals:
  void UpClick();
  void DownClick();

 private:
  QToolButton *m_up;
  QToolButton *m_down;
};
