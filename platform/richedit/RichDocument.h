#pragma once

#include "platform/richedit/IRichView.h"
#include "platform/richedit/RichFormats.h"
#include "platform/richedit/RichFragment.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

// The rich-edit document: paragraphs of formatted UTF-16 text. Positions
// ("raw") count one per UTF-16 unit, hidden text included, and one CR per
// paragraph break; "text positions" count each break as CR LF. Every edit goes
// through one replace step, which keeps paragraphs, selection and the modified
// flag in step and tells the views which paragraphs changed. Main thread only.
class RichDocument : public QObject {
  Q_OBJECT

 public:
  // Find options, as the rich-edit find numbers them.
  enum FindOption { kFindWholeWord = 1, kFindMatchCase = 2, kFindBackward = 4, kFindSelect = 8 };

  explicit RichDocument(QObject *parent = nullptr);

  const QString &text() const { return text_; }
  int length() const { return text_.size(); }
  // Raw range [start, end); end -1 or past the end means the end.
  QString textRange(int start, int end) const;

  int paragraphCount() const { return paraStarts_.size(); }
  int paragraphFromPos(int pos) const;
  int paragraphStart(int para) const;
  int paragraphLength(int para) const;  // without its break
  RichParaFormat paraFormat(int para) const { return paras_.value(para); }
  // Applies `format` to every paragraph touching [start, end].
  void setParaFormat(int start, int end, const RichParaFormat &format);

  int textPosFromRaw(int raw) const;
  // A text position between the CR and LF of a break maps to after the break.
  int rawFromTextPos(int textPos) const;

  const RichCharFormat &charFormatAt(int pos) const;
  int formatIdAt(int pos) const { return charFormat_[pos]; }
  const RichCharFormat &formatById(int id) const { return formats_[id]; }
  // Applies the `mask` parts of `format` to [start, end).
  void setCharFormat(int start, int end, const RichCharFormat &format, quint16 mask);
  const RichCharFormat &defaultFormat() const { return default_; }
  void setDefaultFormat(const RichCharFormat &format, quint16 mask);

  // Selection: anchor and caret in raw positions, kept within the text.
  int selStart() const { return qMin(anchor_, caret_); }
  int selEnd() const { return qMax(anchor_, caret_); }
  int selLength() const { return selEnd() - selStart(); }
  int caret() const { return caret_; }
  int anchor() const { return anchor_; }
  // end -1 selects to the end of the text.
  void setSelection(int start, int end);
  void moveCaret(int pos, bool keepAnchor);
  QString selectedText() const { return textRange(selStart(), selEnd()); }
  // The format new text gets at the caret: set by a format write on an empty
  // selection, else the format of the character before the caret.
  RichCharFormat typingFormat() const;
  // Format of the selection: its first character, or the typing format.
  RichCharFormat selectionFormat() const;
  void setSelectionFormat(const RichCharFormat &format, quint16 mask);
  // The same, but an empty selection formats the word at the caret.
  void setWordFormat(const RichCharFormat &format, quint16 mask);
  RichCharFormat wordFormat() const;
  void wordBounds(int pos, int *start, int *end) const;

  // Replaces [start, end) with formatted text; the caret goes after it.
  void replace(int start, int end, const RichFragment &fragment);
  // Plain text replaces the selection: LF and CR LF become paragraph breaks.
  // It takes the format of the first replaced character, or the typing format.
  void replaceSelection(const QString &plain);
  void replaceSelection(const RichFragment &fragment) { replace(selStart(), selEnd(), fragment); }
  void setContent(const RichFragment &fragment);  // replaces all, paragraph formats too
  void clear();
  RichFragment fragment(int start, int end) const;
  RichFragment content() const { return fragment(0, length()); }

  // Raw position of the first hit of `what` in [start, end) (end -1: to the
  // end), or -1. Backward finds the last hit in the range.
  int find(const QString &what, int start, int end, int options) const;

  bool isModified() const { return modified_; }
  void setModified(bool modified) { modified_ = modified; }

  // The widget showing the document, or null (it registers and unregisters itself).
  IRichView *view() const { return view_; }
  void setView(IRichView *view) { view_ = view; }

  // While frozen the views neither lay out nor paint; they catch up once.
  void freeze();
  void unfreeze();
  bool isFrozen() const { return freeze_ > 0; }

 signals:
  // Paragraphs [first, first + removed) were replaced by [first, first + added).
  void paragraphsChanged(int first, int removed, int added);
  void formatChanged(int firstPara, int lastPara);
  void selectionChanged();
  void frozenChanged(bool frozen);

 private:
  int internFormat(const RichCharFormat &format);
  RichFragment plainFragment(const QString &plain, const RichCharFormat &format) const;
  struct ParagraphChange {
    int first, removed, added;
  };
  ParagraphChange replaceParagraphs(int start, int end, const RichFragment &fragment);
  int clampPos(int pos) const { return qBound(0, pos, length()); }
  bool isWordBoundary(int pos) const;

  QString text_;
  QList<int> charFormat_;
  QList<RichCharFormat> formats_;
  QHash<RichCharFormat, int> formatIds_;
  QList<int> paraStarts_{0};
  QList<RichParaFormat> paras_{RichParaFormat{}};
  RichCharFormat default_;
  RichCharFormat typing_;
  bool typingSet_ = false;
  int anchor_ = 0;
  int caret_ = 0;
  bool modified_ = false;
  int freeze_ = 0;
  IRichView *view_ = nullptr;
};
