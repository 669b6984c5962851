/*
 * Splits a check-byte pattern into fields and tests them four at a time against a seekable device.
 * splitFields turns the text into a list, MatchCheckBytes walks its whole quads, and matchQuad
 * validates one quad before it seeks and reads. The first quad that fails ends the test. The
 * device's position stays where the last seek or read left it.
 */
#include "playback/graph/MatchCheckBytes.h"

#include <QByteArray>
#include <QStringList>

#include <cctype>

namespace {
bool isBlank(QChar c) { return c.unicode() >= 1 && c.unicode() <= 32; }

// Enters with *pos on the opening quote and leaves it just past the closing one, or at the end of
// the text when the quote is never closed. A doubled quote inside stands for one: "a""b" yields
// a"b.
QString readQuoted(const QString &text, int *pos) {
  QString field;
  int i = *pos + 1;
  while (i < text.size()) {
    if (text.at(i) == QLatin1Char('"')) {
      if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('"')) {
        field += QLatin1Char('"');
        i += 2;
        continue;
      }
      ++i;
      break;
    }
    field += text.at(i++);
  }
  *pos = i;
  return field;
}

QStringList splitFields(const QString &text) {
  QStringList fields;
  int pos = 0;
  const int n = int(text.size());
  auto skipBlanks = [&] {
    while (pos < n && isBlank(text.at(pos))) ++pos;
  };
  while (true) {
    skipBlanks();
    if (pos >= n) break;
    if (text.at(pos) == QLatin1Char(',')) {
      // The comma is left for the step below to consume, so "4,,52" gives an empty middle field.
      fields << QString();
    } else if (text.at(pos) == QLatin1Char('"')) {
      fields << readQuoted(text, &pos);
    } else {
      const int start = pos;
      while (pos < n && text.at(pos) != QLatin1Char(',') && !isBlank(text.at(pos))) ++pos;
      fields << text.mid(start, pos - start);
    }
    skipBlanks();
    if (pos < n && text.at(pos) == QLatin1Char(',')) {
      ++pos;
      // A comma that ends the text still opens a last, empty field: "1," gives "1" and "".
      if (pos >= n) fields << QString();
    }
  }
  return fields;
}

bool isHex(const QString &text) {
  for (QChar c : text) {
    // A character outside ASCII becomes 'x', which is no hex digit, so isxdigit is never handed a
    // negative value.
    if (!isxdigit(c.unicode() < 128 ? c.toLatin1() : 'x')) return false;
  }
  return true;
}

bool matchQuad(QIODevice *file, const QString &offsetText, const QString &lengthText, QString mask,
               const QString &value) {
  bool ok = false;
  const int length = lengthText.toInt(&ok, 10);
  if (!ok || length <= 0 || offsetText.isEmpty() || value.isEmpty()) return false;
  if (value.size() % 2 != 0 || value.size() != 2 * qsizetype(length)) return false;
  const qint64 offset = offsetText.toLongLong(&ok, 10);
  if (!ok || offset < 0) return false;
  while (mask.size() < value.size()) mask += QLatin1Char('F');
  // A short mask has been filled up with F, so an empty one compares every bit. One longer than
  // the value is accepted, and its surplus bytes are not used.
  if (!isHex(mask) || !isHex(value) || mask.size() % 2 != 0) return false;
  const QByteArray maskBytes = QByteArray::fromHex(mask.toLatin1());
  const QByteArray valueBytes = QByteArray::fromHex(value.toLatin1());
  if (!file->seek(offset)) return false;
  const QByteArray bytes = file->read(length);
  if (bytes.size() != length) return false;
  for (int i = 0; i < length; ++i) {
    // Only the file's byte is masked, so the value needs zeros wherever the mask has them: 5A
    // under mask F0 gives 50 and matches 50.
    if ((bytes.at(i) & maskBytes.at(i)) != valueBytes.at(i)) return false;
  }
  return true;
}
}  // namespace

bool MatchCheckBytes(QIODevice *file, const QString &pattern) {
  const QStringList fields = splitFields(pattern);
  if (fields.size() < 4 || !file) return false;
  for (int i = 0; i + 3 < fields.size(); i += 4) {
    if (!matchQuad(file, fields[i], fields[i + 1], fields[i + 2], fields[i + 3])) return false;
  }
  return true;
}
