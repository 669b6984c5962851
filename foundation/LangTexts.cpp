/*
 * Converts language-file values between their one-line form and display text, and looks up their
 * keys and marks without case. BuildLangRefTable makes the table that ExpandLangText reads. The
 * expansion fills in the owner's name before it replaces references, so the reference made from
 * "[-@-]" is itself looked up.
 */
#include "foundation/LangTexts.h"

#include "platform/win/CodePages.h"

TLangRefTable BuildLangRefTable(const QStringList &marks, const QStringList &texts) {
  TLangRefTable table;
  // The shorter list sets the end, and the first text of a repeated mark is kept.
  for (int i = 0; i < marks.size() && i < texts.size(); ++i)
    if (!table.contains(marks[i].toCaseFolded())) table.insert(marks[i].toCaseFolded(), texts[i]);
  return table;
}

QString EncodeLangText(const QString &text) {
  QString encoded = text;
  // CR LF goes first: otherwise the two replacements below would turn one line break into two
  // marks.
  encoded.replace(QStringLiteral("\r\n"), kLangParaMark);
  encoded.replace('\r', kLangParaMark);
  encoded.replace('\n', kLangParaMark);
  return encoded;
}

QString ExpandLangText(const QString &text, const QString &ownName, const TLangRefTable &refs) {
  if (text.isEmpty()) return text;
  QString expanded = text;
  expanded.replace(kLangParaMark, QStringLiteral("\r\n"));
  expanded.replace(QStringLiteral("[-@-]"), "[-" + ownName + "-]");
  if (refs.isEmpty()) return expanded;
  qsizetype start = expanded.indexOf(QStringLiteral("[-"));
  while (start >= 0) {
    const qsizetype end = expanded.indexOf(QStringLiteral("-]"), start + 2);
    if (end < 0) break;
    const qsizetype length = end + 2 - start;
    const auto it = refs.constFind(expanded.mid(start, length).toCaseFolded());
    if (it != refs.cend()) expanded.replace(start, length, *it);
    // Going on from just after the "[-", not after the whole mark, passes over an unknown
    // reference but still finds one inside it, as in "[-x[-actPlay-]".
    start = expanded.indexOf(QStringLiteral("[-"), start + 2);
  }
  return expanded;
}

QHash<QString, QString> LangSectionLookup(const QStringList &sectionLines) {
  QHash<QString, QString> lookup;
  for (const QString &line : sectionLines) {
    // Only the first '=' divides the line: "a=b=c" gives the key "a" and the value "b=c".
    const qsizetype eq = line.indexOf('=');
    if (eq < 0) continue;
    const QString key = line.left(eq).toCaseFolded();
    if (!lookup.contains(key)) lookup.insert(key, line.mid(eq + 1));
  }
  return lookup;
}

int CodePageOfCharset(int charset) {
  if (charset == 136) return 950;
  if (charset == 134) return 936;
  return CodePages::systemAnsiCodePage();
}

QByteArray WideToAnsiForLang(const QString &text, int charset) {
  return CodePages::fromUnicode(text, CodePageOfCharset(charset));
}

bool LangNameListMatches(const QStringList &entries, const QString &name) {
  // Empty entries are skipped because every string contains the empty one.
  for (const QString &entry : entries)
    if (!entry.isEmpty() && name.contains(entry, Qt::CaseInsensitive)) return true;
  return false;
}
