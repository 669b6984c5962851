#pragma once

#include "platform/richedit/RichDocument.h"
#include "subtitles/TRxTextAttributesW.h"

#include <QPoint>
#include <QString>

// The Unicode rich edit of notes, dictations, LRC-in-rich-text documents, the
// subtitle viewer and the compare tools. It is the document itself (Qt Core
// only), so hidden editors need no window; a RichEditView shows it on screen
// and answers the geometry queries, which give zero values without one.
//
// Positions: "raw" positions count one character per paragraph break (CR),
// hidden text included; "W" (text) positions count each break as CR LF.
class TTntCustomRichEdit_Rx : public RichDocument {
  Q_OBJECT

 public:
  static constexpr int kTextLimit = 2147483647;

  explicit TTntCustomRichEdit_Rx(QObject *owner = nullptr);

  TRxTextAttributesW &SelAttributes() { return selAttributes_; }
  TRxTextAttributesW &DefAttributes() { return defAttributes_; }
  TRxTextAttributesW &WordAttributes() { return wordAttributes_; }

  int GetSelStartW() const;  // text position
  void SetSelStartW(int textPos);
  void SetSelLengthW(int length);
  // Selects raw start .. start + length; answers the new selection end.
  int SetSelRange(int start, int length);
  void GetSelRange(int *start, int *length) const;

  // Text beginning with "{\rtf" or "{urtf" (any case) goes in as rich text,
  // converted to 8-bit with the insertion code page when its flag is set,
  // else with the system ANSI code page; other text goes in as plain text.
  void ReplaceSel(const QString &text);
  // The same; breaks count one character here, so nothing differs.
  void ReplaceSelRaw(const QString &text) { ReplaceSel(text); }
  // The document is always at hand for freezing; kept for its callers.
  bool InitTextDocument() { return true; }

  // Whatever is set, the limit stays at kTextLimit characters.
  void SetMaxLength(int) {}
  int MaxLength() const { return kTextLimit; }

  bool UseInsertCodePage = false;
  quint16 InsertCodePage = 0;

 private:
  TRxTextAttributesW selAttributes_;
  TRxTextAttributesW defAttributes_;
  TRxTextAttributesW wordAttributes_;
};

// The published control: window-style properties reach the view when one is attached.
class TTntRichEdit_Rx : public TTntCustomRichEdit_Rx {
  Q_OBJECT

 public:
  explicit TTntRichEdit_Rx(QObject *owner = nullptr) : TTntCustomRichEdit_Rx(owner) {}

  bool HideSelection() const { return hideSelection_; }
  void SetHideSelection(bool hide);
  bool HideScrollBars() const { return hideScrollBars_; }
  void SetHideScrollBars(bool hide) { hideScrollBars_ = hide; }
  bool SelectionBar() const { return selectionBar_; }
  void SetSelectionBar(bool on);
  bool ReadOnly() const { return readOnly_; }
  void SetReadOnly(bool readOnly);
  bool WordWrap() const { return wordWrap_; }
  void SetWordWrap(bool on);
  // Applies the properties to a view that was attached after they were set.
  void ApplyToView();

 private:
  bool hideSelection_ = true;
  bool hideScrollBars_ = true;
  bool selectionBar_ = true;
  bool readOnly_ = false;
  bool wordWrap_ = true;
};

// Text positions [start, end): breaks come out as CR LF.
QString RichEditGetTextRangeW(const TTntCustomRichEdit_Rx *edit, int start, int end);
// Raw positions [start, end): breaks come out as CR; 0 and -1 give the whole text.
QString RichEditGetTextRange(const TTntCustomRichEdit_Rx *edit, int start, int end);
void RichEditSelectAndScrollW(TTntCustomRichEdit_Rx *edit, int start, int end, bool scroll);
void RichEditSelectAndScroll(TTntCustomRichEdit_Rx *edit, int start, int end, bool scroll);
// Lines are paragraphs; position -1 means the caret's line.
int RichEditLineFromCharW(const TTntCustomRichEdit_Rx *edit, int textPos);
int RichEditLineFromChar(const TTntCustomRichEdit_Rx *edit, int pos);
int RichEditLineIndex(const TTntCustomRichEdit_Rx *edit, int line);  // -1 past the last line
int RichEditLineLength(const TTntCustomRichEdit_Rx *edit, int pos);
QPoint RichEditPosFromChar(const TTntCustomRichEdit_Rx *edit, int pos);
int RichEditCharFromPos(const TTntCustomRichEdit_Rx *edit, const QPoint &point);
// Option bits: 1 whole word, 2 match case, 4 backward (the last hit in the
// range), 8 select the hit and scroll to it. Start and result are text
// positions; length -1 (or past the end) searches to the end. -1 when absent.
int RichEditFindTextW(TTntCustomRichEdit_Rx *edit, const QString &text, int start, int options,
                      int length);
QString RichEditGetSelTextW(const TTntCustomRichEdit_Rx *edit);
int RichEditGetSelLengthW(const TTntCustomRichEdit_Rx *edit);
