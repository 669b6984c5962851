/*
 * Loads word tables from text files, pairing each word with a number from a binary companion file,
 * and writes lines back in the system code page. The pairing goes by line position, so the two
 * files must keep the same line order. The finished list goes to the table in a single Assign
 * call.
 */
#include "dictionary/engine/DictTables.h"

#include "foundation/FileUtils.h"
#include "platform/win/CodePages.h"
#include "platform/win/TextEncoding.h"

#include <QDir>
#include <QFileInfo>
#include <QtEndian>

QStringList LoadTextLines(const QString &fileName) {
  const QByteArray bytes = ReadFileBytes(fileName);
  return TextEncoding::splitLines(
      TextEncoding::decode(bytes, CodePages::systemAnsiCodePage()).text);
}

QString ValuesFileName(const QString &textFileName) {
  const qsizetype slash = textFileName.lastIndexOf('/');
  const qsizetype dot = textFileName.lastIndexOf('.');
  // A dot before the last slash belongs to a folder: "d.x/words" gives "d.x/words_ord.bin", and
  // "d/words.txt" gives "d/words_ord.bin".
  return (dot > slash ? textFileName.left(dot) : textFileName) + QStringLiteral("_ord.bin");
}

void LoadTableWithValues(TWordTable &table, const QString &textFileName) {
  const QStringList lines = LoadTextLines(textFileName);
  const QByteArray values = ReadFileBytes(ValuesFileName(textFileName));
  const qsizetype valueCount = values.size() / 4;
  TWordValueList items;
  items.reserve(lines.size());
  for (qsizetype k = 0; k < lines.size(); ++k) {
    const QString word = lines[k].trimmed();
    if (word.isEmpty()) continue;
    // The index k counts blank lines too, though they are skipped; otherwise later words would
    // take the wrong numbers. With lines "a", "", "b" and values 1, 2, 3, "b" gets 3.
    const qint32 value = k < valueCount ? qFromLittleEndian<qint32>(values.constData() + 4 * k) : 0;
    items.append({word, value});
  }
  table.Assign(items);
}

bool SaveFileBytes(const QString &fileName, const QByteArray &bytes) {
  return SaveFileWhole(fileName, bytes);
}

bool SaveAnsiLines(const QString &fileName, const QStringList &lines) {
  const int codePage = CodePages::systemAnsiCodePage();
  QList<QByteArray> bytes;
  bytes.reserve(lines.size());
  for (const QString &line : lines) bytes.append(CodePages::fromUnicode(line, codePage));
  return SaveListToFile(bytes, fileName);
}

QString FindFileInFolder(const QString &folder, const QString &name) {
  // A plain name only: a table never points outside its folder.
  if (name.isEmpty() || name.contains(u'/') || name.contains(u'\\') || name == u".." ||
      name == u".")
    return {};
  if (QFileInfo(folder + name).isFile()) return folder + name;
  const QStringList files = QDir(folder).entryList(QDir::Files);
  // Returns the name as the disk spells it, not as the caller did.
  for (const QString &file : files)
    if (QString::compare(file, name, Qt::CaseInsensitive) == 0) return folder + file;
  return {};
}
