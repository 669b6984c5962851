#pragma once

#include "platform/richedit/RichFormats.h"

#include <QList>
#include <QString>

// A piece of formatted text: what the RTF reader produces, the writer consumes
// and the document inserts or copies out. Paragraph breaks are CR; `paras`
// holds one format per paragraph (one more than the CRs in `text`).
struct RichFragment {
  QString text;
  QList<int> charFormat;  // per UTF-16 unit: index into `formats`
  QList<RichCharFormat> formats;
  QList<RichParaFormat> paras{RichParaFormat{}};

  int formatIndex(const RichCharFormat &format);  // adds it when new
  void append(const QString &more, const RichCharFormat &format);
  void appendParagraphBreak(const RichCharFormat &format, const RichParaFormat &next);
  const RichCharFormat &formatAt(int pos) const { return formats[charFormat[pos]]; }
};
