/*
 * Turns the extension check lists into single extensions with a check state, and these into the
 * open dialog's filter text. BuildMediaFilter writes caption and mask pairs parted by "|", and
 * DialogFilters splits that form again into entries for the dialog. The functions keep no state
 * and work on their arguments alone.
 */
#include "shell/options/MediaExtensions.h"

#include <QRegularExpression>

TMediaExtList SplitExtensionList(const QStringList &items, const QList<bool> &checked) {
  TMediaExtList list;
  for (int i = 0; i < items.size(); ++i) {
    const QString item = items[i].trimmed();
    if (item.isEmpty()) continue;
    // A check list shorter than the items is allowed; the items beyond its end count as unchecked.
    const int state = i < checked.size() && checked[i] ? 1 : 0;
    for (const QString &part : item.toLower().split(u';')) {
      const QString ext = part.trimmed();
      if (!ext.isEmpty()) list.append({ext, state});
    }
  }
  return list;
}

bool ContainsExtension(const TMediaExtList &list, const QString &ext) {
  for (const TMediaExt &entry : list)
    if (entry.Ext == ext) return true;
  return false;
}

TMediaExtList RebuildExtensionList(const QStringList &items, const QList<bool> &checked) {
  TMediaExtList unique;
  // With ".rm;.avi" unchecked and a later ".avi" checked, .avi stays 0, since the first entry is
  // already in the list.
  for (const TMediaExt &entry : SplitExtensionList(items, checked))
    if (!ContainsExtension(unique, entry.Ext)) unique.append(entry);
  return unique;
}

QString BuildMediaFilter(const TMediaExtList &video, const TMediaExtList &audio) {
  QStringList masks;
  for (const TMediaExtList *list : {&video, &audio})
    for (const TMediaExt &entry : *list) masks.append(u'*' + entry.Ext);
  QString filter = QStringLiteral("all media|") + masks.join(u';');
  const char *const pairs[][2] = {{"*.mp3 ", "*.Mp3"},
                                  {"*.avi ", "*.avi"},
                                  {"*.rm;*.rmvb;*.ra", "*.rm;*.rmvb;*.ra"},
                                  {"all files *.* ", "*.*"}};
  for (const auto &pair : pairs)
    filter += u'|' + QLatin1String(pair[0]) + u'|' + QLatin1String(pair[1]);
  return filter;
}

namespace {

bool IsMask(const QString &word) { return word.contains(u'*') || word.contains(u'?'); }

QStringList MasksOf(const QString &text) {
  QStringList masks;
  // Semicolons and blanks both part masks, so one pattern serves mask fields and captions such as
  // "*.mp3 ".
  for (const QString &part :
       text.split(QRegularExpression(QStringLiteral("[;\\s]+")), Qt::SkipEmptyParts))
    if (IsMask(part)) masks.append(part == QLatin1String("*.*") ? QStringLiteral("*") : part);
  return masks;
}

}  // namespace

QStringList DialogFilters(const QString &filter,
                          const std::function<QString(const QString &words)> &translate) {
  const QStringList parts = filter.split(u'|');
  QStringList entries;
  // A caption left over without a mask field is dropped.
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    const QStringList masks = MasksOf(parts[i + 1]);
    if (masks.isEmpty()) continue;
    QStringList words;
    for (const QString &word : parts[i].split(u' ', Qt::SkipEmptyParts))
      if (!IsMask(word)) words.append(word);
    // "all files *.* " becomes the translated "all files" and " (*)"; "*.mp3 " has no words left
    // and shows "*.mp3".
    if (words.isEmpty())
      entries.append(MasksOf(parts[i]).join(u' '));
    else
      entries.append(translate(words.join(u' ')) + QStringLiteral(" (") + masks.join(u' ') + u')');
  }
  return entries;
}

QString NormalizeSuffix(const QString &text) {
  const QString trimmed = text.trimmed();
  if (trimmed.isEmpty() || trimmed.startsWith(u'.')) return trimmed;
  return u'.' + trimmed;
}
