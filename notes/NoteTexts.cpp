/*
 * Composes and checks short texts for the note panes. The functions share no state, and only
 * BuildQuillanNoteName looks at the disk.
 */
#include "notes/NoteTexts.h"

#include <QFileInfo>

#include <algorithm>

QString JoinSentenceTexts(const QString &first, const QString &second, bool paragraphMode) {
  if (first.isEmpty()) return second;
  if (second.isEmpty()) return first;
  return first + (paragraphMode ? QStringLiteral("\\par\r ") : QStringLiteral("\r")) + second;
}

QString TrimTrailingLineBreaks(const QString &text) {
  QString out = text;
  // A pass takes off at most one CR and then one CR LF: "a\r\n\r" is down to "a" after the first.
  // A lone LF at the end stays.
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
  // With the plain name and "_2" taken, the loop ends on "_3". The file is not created here.
  for (int n = 2; QFileInfo::exists(name); ++n)
    name = stem + '_' + QString::number(n) + QStringLiteral(".note.rtf");
  return name;
}

namespace {

// Vertical tab (0x0B) and form feed (0x0C) pass too.
bool isStrayControl(char16_t u) {
  return u < 0x20 && u != u'\t' && u != u'\n' && u != u'\r' && u != 0x0B && u != 0x0C;
}

}  // namespace

bool LooksDamaged(const QByteArray &file, const QString &text) {
  // An RTF file is judged by its raw bytes alone, without `text`.
  if (file.startsWith("{\\rtf"))
    return std::any_of(file.begin(), file.end(), [](char c) { return isStrayControl(uchar(c)); });
  return std::any_of(text.begin(), text.end(),
                     [](QChar c) { return c.unicode() == 0xFFFD || isStrayControl(c.unicode()); });
}
