#pragma once

#include <QRect>
#include <QWidget>

class QLabel;

// The start-up window: the product name on a gradient, where the main window
// will appear, while the program starts. Main thread only.
class TFmProg_open : public QWidget {
 public:
  explicit TFmProg_open(QWidget *parent = nullptr, bool debugSwitch = false);

  // Title, place and size: `mainFormRect` is the main window's stored rectangle
  // (left, top, width, height; all 0 when none is stored).
  void Prepare(const QRect &mainFormRect);
  void SetStayOnTop(bool on);

  QWidget *JvGradient1;
  QLabel *Lbtitle;
};
