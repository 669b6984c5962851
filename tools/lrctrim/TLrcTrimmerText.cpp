/*
 * Turns an LRC file into editable lines and back, and works out times, lengths and the current
 * line from those lines. Load keeps in m_form how the bytes were decoded, and Save relies on it to
 * encode the same way. The static functions keep no state, so the caller passes lines or times in
 * and has to keep them in step with its text.
 */
#include "tools/lrctrim/TLrcTrimmerText.h"

#include "foundation/FileUtils.h"
#include "subtitles/SubtitleTime.h"
#include "subtitles/TLrcHandle.h"

#include <QFile>

#include <algorithm>

bool TLrcTrimmerText::Load(const QString &path, qint32 mergeMs, QString *error) {
  m_lines.clear();
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    if (error) *error = QStringLiteral("Can't read %1: %2").arg(path, file.errorString());
    return false;
  }
  const QByteArray bytes = file.readAll();
  // No mark reads as Ansi here, and the decoding is then left to decodeUnmarked.
  m_form = TextEncoding::markOf(bytes) != TextEncoding::Kind::Ansi
               ? TextEncoding::decode(bytes, 0)
               : TextEncoding::decodeUnmarked(bytes, 0);
  const QString text = m_form.text;
  m_form.text.clear();
  TLrcHandle handle;
  handle.InitDefaults();
  handle.LoadLrc(path, mergeMs, &text);
  for (int row = 0; row < handle.GetCount(); ++row)
    m_lines << QStringLiteral("[%1]%2").arg(FormatLrcTime(handle.SavedStart(row)),
                                            handle.GetText(row));
  return true;
}

bool TLrcTrimmerText::Save(const QStringList &lines, const QString &path, QString *error,
                           bool *widened) const {
  QString text;
  for (const QString &line : lines) text += line + QStringLiteral("\r\n");
  QByteArray bytes;
  const bool wide = !TextEncoding::encodeLike(text, m_form, &bytes);
  if (wide) bytes = TextEncoding::encode(text, TextEncoding::Kind::Utf16Le);
  if (widened) *widened = wide;
  QString reason;
  if (SaveFileWhole(path, bytes, &reason)) return true;
  if (error) *error = SaveErrorText(path, reason);
  return false;
}

QList<qint32> TLrcTrimmerText::LineTimes(const QStringList &lines) {
  QList<qint32> times;
  for (const QString &line : lines) {
    // "[00:01.50]text" hands "00:01.50" to the parser.
    const qsizetype open = line.indexOf(u'[');
    const qsizetype close = line.indexOf(u']');
    const qint32 ms =
        (open >= 0 && close > open) ? ParseLrcTime(line.mid(open + 1, close - open - 1)) : -1;
    times << (ms < 0 ? -1 : ms);
  }
  return times;
}

QStringList TLrcTrimmerText::WithoutBlankLines(const QStringList &lines) {
  QStringList kept;
  for (const QString &line : lines)
    if (!line.trimmed().isEmpty()) kept << line;
  return kept;
}

QList<TLrcTrimmerText::TLength> TLrcTrimmerText::LineLengths(const QList<qint32> &times,
                                                             qint32 shortMs, qint32 longMs) {
  QList<TLength> lengths(times.size(), TLength::Normal);
  for (qsizetype i = 0; i + 1 < times.size(); ++i) {
    // qint64 holds the difference of any two qint32 times.
    const qint64 gap = qint64(times[i + 1]) - times[i];
    if (gap < 0) continue;
    // With limits 1500 and 10000, times 0, 1200, 13000 give Short (1200), Long (11800) and Normal.
    // A gap that meets both limits ends as Long, since that test comes last.
    if (gap <= shortMs) lengths[i] = TLength::Short;
    if (gap >= longMs) lengths[i] = TLength::Long;
  }
  return lengths;
}

int TLrcTrimmerText::CurrentLine(const QList<qint32> &times, qint32 positionMs) {
  const int line = FindIndexInIntList(times, positionMs);
  return line < 0 ? -1 : line;
}

int TLrcTrimmerText::LineToMark(const QList<qint32> &times, qint32 previousMs, qint32 positionMs) {
  const int line = CurrentLine(times, positionMs);
  return (line >= 0 && previousMs < times[line]) ? line : -1;
}
