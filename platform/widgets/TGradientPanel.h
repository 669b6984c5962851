#pragma once

#include <QColor>
#include <QWidget>

// A panel filled with a vertical gradient from `top` to `bottom` (the
// component library's gradient panel).
class TGradientPanel : public QWidget {
 public:
  TGradientPanel(const QColor &top, const QColor &bottom, QWidget *parent = nullptr);
  void SetColors(const QColor &top, const QColor &bottom);

 protected:
  void paintEvent(QPaintEvent *event) override;

 private:
  QColor m_top;
  QColor m_bottom;
};
