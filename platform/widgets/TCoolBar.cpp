#include "platform/widgets/TCoolBar.h"

TCoolBar::TCoolBar(QWidget *parent) : QWidget(parent) {}

TCoolBand &TCoolBar::AddBand(QWidget *control, int width) {
  control->setParent(this);
  bands_.push_back({false, true, width, control});
  return bands_.back();
}

void TCoolBar::ApplyLayout() {
  int x = 0, y = 0, rowHeight = 0;
  bool firstInRow = true;
  for (TCoolBand &band : bands_) {
    if (!band.Control) continue;
    if (!band.Visible) {
      band.Control->hide();
      continue;
    }
    if (band.Break && !firstInRow) {
      y += rowHeight;
      x = 0;
      rowHeight = 0;
    }
    const int height = band.Control->sizeHint().height();
    band.Control->setGeometry(x, y, band.Width, height);
    band.Control->show();
    x += band.Width;
    rowHeight = std::max(rowHeight, height);
    firstInRow = false;
  }
  layoutHeight_ = y + rowHeight;
  updateGeometry();
}

QSize TCoolBar::sizeHint() const { return {200, layoutHeight_}; }

#include "moc_TCoolBar.cpp"
