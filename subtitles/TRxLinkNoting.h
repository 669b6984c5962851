#pragma once

#include "subtitles/TRxLinkNote_base.h"

class RichDocument;
class TSrtHandle_base;

// The engine with link insertion, caret navigation between links, saving and
// the answer block ("[>standard]" .. "[/standard]", the word in the UI
// language) of a note.
class TRxLinkNoting : public TRxLinkNote_base {
 public:
  using TRxLinkNote_base::TRxLinkNote_base;

  static QString BuildLinkText(qint32 startMs, qint32 endMs);
  static QString BuildLinkTextHidden(qint32 startMs, qint32 endMs);
  static QString BuildLinkRtf(qint32 startMs, qint32 endMs);
  // The hidden-range link of a subtitle row, with its times as the file holds
  // them (TSrtHandle_base::SavedStart): every view that lists rows as links.
  static QString BuildRowLinkTextHidden(const TSrtHandle_base &rows, int row);

  // Inserts `textA` + `textB` at the caret with the link in front of them;
  // the caret ends behind them.
  virtual void InsertLink(qint32 startMs, qint32 endMs, const QString &textA, const QString &textB);
  // Moves the caret to the sentence of the link `step` links away in text
  // order; answers that link's text index, -1 when there is none.
  int GotoLinkRelative(int step);
  int GotoNextLink() { return GotoLinkRelative(1); }
  int GotoPrevLink() { return GotoLinkRelative(-1); }
  void GotoLinkOfTime(qint32 ms);
  bool SaveToFile(const QString &fileName, QString *error = nullptr);

  // The word of the answer block's marks in the UI language, and the words of
  // every language, which mark an answer block whatever language wrote it.
  static QString AnswerMarkWord();
  static QStringList AnswerMarkWords();

  QString GetMarkedBlockText();
  void SetMarkedBlockText(const QString &text);
  void PasteAsMarkedBlock(const RichDocument &source);
  void ReplaceMarkedBlock(RichDocument &source, bool keepSourceCaret);

 protected:
  void appendMarkLine(const QString &mark);
  void replaceAnswer(const RichDocument &source);
};
