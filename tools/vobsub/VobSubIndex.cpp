/*
 * Turns the raw lines of an index into a table of language names by stream number, and that table
 * into the dialog's item texts. The output name and the stream number are later cut back out of
 * such a text by fixed positions, so the item format and both readers must change together.
 */
#include "tools/vobsub/VobSubIndex.h"

#include "foundation/FileUtils.h"
#include "tools/vobsub/IsoLanguageName.h"

#include <QDebug>

namespace {

const QByteArray kHeader = "# VobSub index file, v";
const QByteArray kIdMark = "id: ";
const QByteArray kIndexMark = "index: ";

// False when the text after "index: " is not a whole number.
bool readStream(const QByteArray &line, VobSubIndex *index) {
  const qsizetype at = line.indexOf(kIndexMark);
  if (at < 0) return false;
  bool ok = false;
  const int stream = line.mid(at + kIndexMark.size()).trimmed().toInt(&ok);
  if (!ok) return false;
  // An out-of-range number would overrun the names array; the line is skipped and parsing goes on.
  if (stream < 0 || stream >= kVobSubStreams) {
    qWarning() << "VobSub index: stream index out of 0-31 ignored:" << line;
    return true;
  }
  // In "id: en, index: 3" the two characters after the mark are "en"; a later line for the same
  // stream replaces its name.
  const QString code = QString::fromLatin1(line.mid(kIdMark.size(), 2));
  index->names[size_t(stream)] = IsoLanguageName(code);
  return true;
}

}  // namespace

VobSubIndex ParseVobSubIndex(const QList<QByteArray> &lines) {
  VobSubIndex index;
  if (lines.isEmpty()) return index;
  if (!lines.first().contains(kHeader)) {
    index.status = VobSubIndexStatus::NoHeader;
    return index;
  }
  for (const QByteArray &line : lines) {
    if (!line.startsWith(kIdMark) || readStream(line, &index)) continue;
    index.status = VobSubIndexStatus::BadIndex;
    index.badLine = QString::fromLatin1(line);
    // Names gathered before the bad line are dropped, so no partial list gets out.
    index.names = {};
    return index;
  }
  index.status = VobSubIndexStatus::Ok;
  return index;
}

QStringList VobSubStreamItems(const VobSubIndex &index) {
  QStringList items;
  for (int i = 0; i < kVobSubStreams; ++i) {
    const QString &name = index.names[size_t(i)];
    if (!name.isEmpty()) items << QStringLiteral("%1 - %2").arg(i, 2, 10, QChar('0')).arg(name);
  }
  return items;
}

QString VobSubOutputName(const QString &proposedSrt, const QString &itemText) {
  QString name;
  // For "03 - English", mid(4) leaves " English", so "film.srt" becomes "film.English.srt".
  for (const QChar c : itemText.mid(4).trimmed())
    if (c != '/' && c != '\\' && !c.isNonCharacter() && c.category() != QChar::Other_Control)
      name += c;
  return WithoutExt(proposedSrt) + "." + name + ".srt";
}

int VobSubStreamIndex(const QString &itemText) { return itemText.left(2).toInt(); }
