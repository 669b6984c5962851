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
  text += more;
  charFormat.insert(charFormat.size(), more.size(), index);
}

void RichFragment::appendParagraphBreak(const RichCharFormat &format, const RichParaFormat &next) {
  append(QStringLiteral("\r"), format);
  paras.append(next);
}
