// Reads arbitrary bytes as the OCR repair window's rule lists (start, middle
// and end lines, then the punctuation, split at form feeds) and repairs the
// input's own lines with them.
#include "tools/ocrfix/TLI_issueRules.h"

#include <QString>
#include <QStringList>

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
  QStringList parts = text.split(QLatin1Char('\f'));
  while (parts.size() < 5) parts << QString();
  TLI_issueRules rules;
  rules.BuildRules(parts[0].split('\n'), parts[1].split('\n'), parts[2].split('\n'), parts[3]);
  rules.SetRemoveBrackets(!parts[3].isEmpty() && parts[3][0].unicode() % 2);
  for (const QString &line : parts[4].split('\n')) {
    if (rules.IsTroubleLine(line)) rules.FixLine(line);
  }
  return 0;
}
