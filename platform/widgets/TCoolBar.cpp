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
    // A band that doesn't fit beside the others starts a row of its own.
    if (!firstInRow && (band.Break || x + band.Width > width())) {
      y += rowHeight;
      x = 0;
      rowHeight = 0;
    }
    // A band wider than the bar is cut to its width.
    const int shown = width() > 0 ? std::min(band.Width, width()) : band.Width;
    // A band whose control wraps its contents is as high as it needs at that width.
    const int height = band.Control->hasHeightForWidth() ? band.Control->heightForWidth(shown)
                                                         : band.Control->sizeHint().height();
    band.Control->setGeometry(x, y, shown, height);
    band.Control->show();
    x += shown;
    rowHeight = std::max(rowHeight, height);
    firstInRow = false;
  }
  layoutHeight_ = y + rowHeight;
  updateGeometry();
}

QSize TCoolBar::sizeHint() const { return {200, layoutHeight_}; }

QSize TCoolBar::minimumSizeHint() const { return {0, layoutHeight_}; }

void TCoolBar::resizeEvent(QResizeEvent *event) {
  QWidget::resizeEvent(event);
  ApplyLayout();
}

#include "moc_TCoolBar.cpp"
