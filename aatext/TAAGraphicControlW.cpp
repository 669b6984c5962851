/*
 * Decides when a text control redraws and gives its subclasses the drawing surroundings. Property
 * setters, effect changes, resizes and font or palette events meet in Changed, which calls the
 * virtual Redraw only when the control is loaded, auto-updating and unlocked. Painting runs
 * separately: paintEvent loads the control if nobody has yet, then hands a painter to PaintCanvas.
 * CopyParentImage and DrawBackground supply what lies behind the text.
 */
#include "aatext/TAAGraphicControlW.h"

#include <QPainter>
#include <QResizeEvent>

TAAGraphicControlW::TAAGraphicControlW(QWidget *parent) : QWidget(parent), FAAFont(&FCanvas) {
  FAAFont.Effect().SetOnChanged([this](TNotifyClass *) { Changed(); });
}

TAAGraphicControlW::~TAAGraphicControlW() = default;

void TAAGraphicControlW::BeginUpdate() { ++FUpdateCount; }

void TAAGraphicControlW::EndUpdate() {
  // Stops at 0 on a surplus call; a negative count would fail the test in Changed and block
  // redraws.
  if (FUpdateCount > 0) --FUpdateCount;
}

void TAAGraphicControlW::Changed() {
  if (FLoaded && FAutoUpdate && FUpdateCount == 0) Redraw();
}

void TAAGraphicControlW::Loaded() {
  // Set before AfterLoad, whose default goes through Changed and would be ignored on an unloaded
  // control.
  FLoaded = true;
  AfterLoad();
}

void TAAGraphicControlW::SetAutoSize(bool value) {
  FAutoSize = value;
  Changed();
}

void TAAGraphicControlW::SetColor(TColor value) {
  if (FColor == value) return;
  FColor = value;
  Changed();
}

void TAAGraphicControlW::SetTextFont(const TAATextFont &value) {
  if (TextFont() == value) return;
  {
    TAAUpdateLock lock(*this);  // setFont reports through changeEvent
    FFontColor = value.Color;
    setFont(value.Font);
  }
  // Called once after the lock is gone, which also covers a change of colour alone, where setFont
  // has nothing to report.
  Changed();
}

void TAAGraphicControlW::PaintCanvas(QPainter &) {}

void TAAGraphicControlW::AfterLoad() { Changed(); }

void TAAGraphicControlW::Redraw() { update(); }

QImage TAAGraphicControlW::CopyParentImage() {
  QImage image(size(), QImage::Format_RGB32);
  image.fill(QColor::fromRgb(ColorToQRgb(FColor)));
  QWidget *parent = parentWidget();
  if (!parent || image.isNull()) return image;
  FCopyingParent = true;
  try {
    parent->render(&image, QPoint(), QRegion(geometry()), QWidget::DrawWindowBackground);
    for (QObject *child : parent->children()) {
      // Children are listed from bottom to top, so the siblings after this control lie above it
      // and don't belong in its background.
      if (child == this) break;
      auto *sibling = qobject_cast<QWidget *>(child);
      if (!sibling || !sibling->isVisible() || sibling->isWindow() ||
          !sibling->geometry().intersects(geometry()))
        continue;
      // Shifts the sibling into this control's coordinates: a sibling at (30, 10) behind a control
      // at (20, 5) is drawn at (10, 5).
      sibling->render(&image, sibling->pos() - pos(), QRegion(), QWidget::DrawChildren);
    }
  } catch (...) {
    // A parent that fails to paint leaves the colour fill.
  }
  // Reached after a throw too, since the catch swallows it. Left set, the flag would make
  // paintEvent return at once from then on.
  FCopyingParent = false;
  return image;
}

void TAAGraphicControlW::DrawBackground(QImage &image, const QRect &rect, TBackGroundMode mode,
                                        const QImage &picture, TColor brush) {
  QPainter painter(&image);
  painter.fillRect(rect, QColor::fromRgb(ColorToQRgb(brush)));
  if (picture.isNull()) return;
  switch (mode) {
    case bmTiled:
      for (int ty = 0; ty <= rect.height() / picture.height(); ++ty)
        for (int tx = 0; tx <= rect.width() / picture.width(); ++tx)
          painter.drawImage(rect.left() + tx * picture.width(), rect.top() + ty * picture.height(),
                            picture);
      break;
    case bmStretched:
      painter.drawImage(rect, picture);
      break;
    case bmCenter:
      // QRect's right() is left + width - 1, hence the + 1. A rect from 0 with width 100 and a 40
      // wide picture gives (0 + 99 + 1 - 40) / 2 = 30.
      painter.drawImage((rect.left() + rect.right() + 1 - picture.width()) / 2,
                        (rect.top() + rect.bottom() + 1 - picture.height()) / 2, picture);
      break;
    case bmNormal:
      painter.drawImage(rect.topLeft(), picture);
      break;
  }
}

void TAAGraphicControlW::paintEvent(QPaintEvent *) {
  if (FCopyingParent) return;
  if (!FLoaded) {
    FLoaded = true;
    AfterLoad();
  }
  if (!isVisible() || FPainting) return;
  FPainting = true;
  try {
    QPainter painter(this);
    PaintCanvas(painter);
  } catch (const std::exception &e) {
    qWarning("anti-aliased text not drawn: %s", e.what());
  }
  FPainting = false;
}

void TAAGraphicControlW::resizeEvent(QResizeEvent *event) {
  QWidget::resizeEvent(event);
  // The last size starts at -1, so the first resize counts as a change. The size is recorded even
  // when a lock absorbs the Changed below.
  if (width() == FLastWidth && height() == FLastHeight) return;
  FLastWidth = width();
  FLastHeight = height();
  Changed();
}

void TAAGraphicControlW::changeEvent(QEvent *event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::FontChange || event->type() == QEvent::PaletteChange) Changed();
}

void TAAGraphicControlW::enterEvent(QEnterEvent *event) {
  QWidget::enterEvent(event);
  emit mouseEnter();
}

void TAAGraphicControlW::leaveEvent(QEvent *event) {
  QWidget::leaveEvent(event);
  emit mouseLeave();
}

#include "moc_TAAGraphicControlW.cpp"
