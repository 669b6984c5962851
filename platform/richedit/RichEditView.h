#pragma once

#include "platform/richedit/IRichView.h"
#include "platform/richedit/RichDocument.h"

#include <QAbstractScrollArea>
#include <QList>
#include <QPointer>

#include <memory>

class QTextLayout;

// Shows and edits a RichDocument. Qt's text document has no hidden-text
// format, so each paragraph is laid out by us with QTextLayout from its
// visible characters only; a per-paragraph map ties display indices back to
// document positions, so hidden runs take no space yet keep their positions.
class RichEditView : public QAbstractScrollArea, public IRichView {
  Q_OBJECT

 public:
  explicit RichEditView(RichDocument *document, QWidget *parent = nullptr);
  ~RichEditView() override;

  RichDocument *document() const { return document_; }

  QPoint posFromChar(int pos) const override;
  int charFromPos(const QPoint &point) const override;
  void scrollCaretIntoView() override;
  int scrollPos() const override;
  void setScrollPos(int pixels) override;
  void setHideSelection(bool hide) override;
  void setSelectionBar(bool on) override;
  void setReadOnly(bool readOnly) override;
  bool isReadOnly() const { return readOnly_; }
  void setWordWrap(bool on) override;  // off: long lines scroll sideways
  // Words the spelling checker marks: (raw start, length) pairs, drawn with a
  // wavy underline. The checker sets them again after edits.
  void setSpellMarks(const QList<std::pair<int, int>> &marks);
  // The clipboard commands (cut and paste do nothing while read-only).
  void copy() const;
  void cut();
  void paste();

 protected:
  void paintEvent(QPaintEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;
  void keyPressEvent(QKeyEvent *event) override;
  void mousePressEvent(QMouseEvent *event) override;
  void mouseMoveEvent(QMouseEvent *event) override;
  void mouseDoubleClickEvent(QMouseEvent *event) override;
  void inputMethodEvent(QInputMethodEvent *event) override;
  QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
  void focusInEvent(QFocusEvent *event) override;
  void focusOutEvent(QFocusEvent *event) override;

 private:
  struct Paragraph;

  void onParagraphsChanged(int first, int removed, int added);
  void onFormatChanged(int firstPara, int lastPara);
  void onFrozenChanged(bool frozen);
  void rebuildAll();
  void requestPaint();  // unless the document is frozen
  void updateScrollRange() const;
  Paragraph &paragraph(int para) const;     // laid out
  const Paragraph &placed(int para) const;  // laid out, with its top up to date
  void layOutVisible(int scroll) const;
  void layoutParagraph(int para) const;
  void updateGeometry() const;
  int paragraphAtY(int y) const;
  int hitIndex(const QPoint &point, int *para) const;
  int caretFromPos(const QPoint &point) const;  // before hidden text at that place
  int leftMargin() const;
  int originX() const;  // where text starts, after sideways scrolling
  int textWidth() const;
  int displayIndex(int para, int pos) const;
  int positionOf(int para, int displayIndex) const;
  int nextPosition(int pos, int step) const;
  int verticalMove(int pos, int lines) const;
  int lineEdge(int pos, bool end) const;
  void deleteBackward();
  void deleteForward();
  void insertText(const QString &text);

  QPointer<RichDocument> document_;
  mutable QList<std::shared_ptr<Paragraph>> paragraphs_;
  mutable bool geometryDirty_ = true;
  mutable int contentHeight_ = 0;
  mutable int contentWidth_ = 0;
  bool hideSelection_ = true;
  bool selectionBar_ = true;
  bool readOnly_ = false;
  bool wordWrap_ = true;
  QList<std::pair<int, int>> spellMarks_;
  int preferredX_ = -1;  // kept over up/down moves
};
