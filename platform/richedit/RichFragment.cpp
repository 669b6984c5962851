#include "platform/richedit/RichFragment.h"

int RichFragment::formatIndex(const RichCharFormat &format) {
  // Fragments hold few formats; the last one is by far the likeliest match.
  for (int i = formats.size() - 1; i >= 0; --i) {
    if (formats[i] == format) return i;
  }
  formats.append(format);
  return formats.size() - 1;
}

void RichFragment::append(const QString &more, const RichCharFormat &format) {
  if (more.isEmpty()) return;
  const int index = formatIndex(format);
  // Grow geometrically: a long note is built from tens of thousands of runs.
  const qsizetype needed = text.size() + more.size();
  if (needed > charFormat.capacity()) {
    const qsizetype capacity = qMax(needed, 2 * charFormat.capacity());
    charFormat.reserve(capacity);
    text.reserve(capacity);
  }
  text += more;
  for (qsizetype i = 0; i < more.size(); ++i) charFormat.append(index);
}

void RichFragment::appendParagraphBreak(const RichCharFormat &format, const RichParaFormat &next) {
  append(QStringLiteral("\r"), format);
  paras.append(next);
}
