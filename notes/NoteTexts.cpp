#include "notes/NoteTexts.h"

#include <QFileInfo>

QString JoinSentenceTexts(const QString &first, const QString &second, bool paragraphMode) {
  if (first.isEmpty()) return second;
  if (second.isEmpty()) return first;
  return first + (paragraphMode ? QStringLiteral("\\par\r ") : QStringLiteral("\r")) + second;
}

QString TrimTrailingLineBreaks(const QString &text) {
  QString out = text;
  for (int pass = 0; pass < 2; ++pass) {
    if (out.endsWith(u'\r')) out.chop(1);
    if (out.endsWith(QLatin1String("\r\n"))) out.chop(2);
  }
  return out;
}

QString SafeNamePart(const QString &name) {
  QString out = name;
  out.remove(u'/');
  out.remove(u'\\');
  return out.trimmed();
}

QString BuildQuillanNoteName(const QString &folder, const QString &base) {
  const QString stem = folder + base + QStringLiteral(".quillan");
  QString name = stem + QStringLiteral(".note.rtf");
  for (int n = 2; QFileInfo::exists(name); ++n)
    name = stem + '_' + QString::number(n) + QStringLiteral(".note.rtf");
  return name;
}
