#pragma once

#include <QPoint>

// What the document's owner asks of the widget that shows it. The document
// keeps a pointer to its view while one exists; without a view the
// geometry queries answer zero, as a rich edit without a window does.
class IRichView {
 public:
  virtual ~IRichView() = default;
  // Top-left of the character at raw position `pos`, in view coordinates.
  virtual QPoint posFromChar(int pos) const = 0;
  // Raw position of the character nearest to `point`.
  virtual int charFromPos(const QPoint &point) const = 0;
  virtual void scrollCaretIntoView() = 0;
  // Vertical scroll offset in pixels, for saving and restoring a reading place.
  virtual int scrollPos() const = 0;
  virtual void setScrollPos(int pixels) = 0;
  virtual void setHideSelection(bool hide) = 0;
  virtual void setSelectionBar(bool on) = 0;
  virtual void setReadOnly(bool readOnly) = 0;
  virtual void setWordWrap(bool on) = 0;
};
