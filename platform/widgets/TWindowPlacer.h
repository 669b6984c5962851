#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QSize>

class QWidget;

// Opens the program's own windows over its main window: a top-level window
// shown without a place of its own (none stored, none set in code) would
// otherwise open where the window system puts it, which without a window
// manager is the screen's corner, over the main window's menus. Dialogs with a
// parent are centred on it by Qt and are left alone. Lives as a child of the
// anchor and watches the application while it lives. Main thread only.
class TWindowPlacer : public QObject {
 public:
  explicit TWindowPlacer(QWidget *anchor);
  ~TWindowPlacer() override;

  // The top-left corner that centres a window of `size` on `anchorFrame`,
  // moved inside `screen` where it would stick out.
  static QPoint PlaceOver(const QRect &anchorFrame, const QSize &size, const QRect &screen);

 protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

 private:
  bool placesItself(const QWidget *window) const;

  QPointer<QWidget> m_anchor;
};
