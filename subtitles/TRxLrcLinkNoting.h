#pragma once

#include "subtitles/TRxLinkNoting.h"

// The engine of dictations and notes with time tags such as [1:23.45]: one
// visible tag whose text is the time. A dictation keeps its tags between the
// lines "[>d]" and "[/d]"; a note may hold an answer block. Tag texts follow
// the precision option (1, 2 or 3 digits behind the point).
class TRxLrcLinkNoting : public TRxLinkNoting {
 public:
  TRxLrcLinkNoting(QObject *owner, TTntCustomRichEdit_Rx *editor);

  // m:ss.ff below 100 minutes, h:mm:ss.ff from there; rounded first.
  static QString FormatTimeTag(qint32 ms, bool brackets);
  static QString FormatTimeTag(qint32 ms, bool brackets, int precision);
  // "[m:ss.f]", "[mm:ss.ff]", "[h:mm:ss.fff]" (trimmed) -> ms, -1 otherwise.
  static qint32 ParseLrcTimeTagText(const QString &text);
  static qint32 RoundToTagPrecision(qint32 ms);
  static qint32 RoundToTagPrecision(qint32 ms, int precision);
  static QString BuildTagLine(qint32 ms, const QString &text);

  void BuildIndex() override;
  TFontSpec GetTagFont() const override { return ParagraphLayout ? TagFontPara : TagFontLine; }
  // The tag fonts are changed in place by their owner; this is refused.
  void SetTagFont(const TFontSpec &font) override;
  void Refresh() override;
  void FormatLink(int sortedIndex, bool keepFonts, TColor color) override;

  // Row = tag in time order. The text runs from behind its "]" to the next
  // tag (text order) or the end of the dictation section.
  QString GetRowText(int row) const;
  void SetTagTime(int row, qint32 ms);
  void ReformatAllTags();
  // Answers the new tag's row in time order.
  int InsertTagAtTime(qint32 ms);
  void DeleteTag(int row);

  TFontSpec TagFontLine;
  TFontSpec TagFontPara;

 protected:
  void SentenceRange(int textIndex, int *first, int *last) const override;
  int ScrollTarget(int textIndex) const override;
  void findSectionStart();
  void findAnswerBlock();
  // True when the "[" at `pos` opens the section end mark.
  bool isSectionEnd(int pos) const;
  void readTeacherMark(int closePos, qint32 ms);
  void replaceTagText(int textIndex, qint32 ms);
};
