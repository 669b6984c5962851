/*
 * Turns SubRip bytes into cues sorted by start time and finds the cue for a moment. ReadSrtCues
 * decodes the whole file, then walks its lines with at most one cue open: a time line opens it,
 * text lines add to it, a blank line closes it. CueAt searches by halves, so it needs the order
 * that ReadSrtCues leaves.
 */
#include "platform/filters/SubtitleCues.h"

#include <QRegularExpression>
#include <QStringDecoder>
#include <QStringList>

#include <algorithm>

namespace {
QString decode(const QByteArray &bytes) {
  if (bytes.startsWith("\xEF\xBB\xBF") || bytes.startsWith("\xFF\xFE") ||
      bytes.startsWith("\xFE\xFF")) {
    auto encoding = QStringConverter::encodingForData(bytes);
    QStringDecoder decoder(encoding.value_or(QStringConverter::Utf8));
    return decoder.decode(bytes);
  }
  QStringDecoder utf8(QStringConverter::Utf8);
  // The decoder does its work on conversion to QString, so hasError() means something only after
  // this line. One bad sequence makes the whole text Latin-1, which accepts every byte.
  const QString text = utf8.decode(bytes);
  return utf8.hasError() ? QString::fromLatin1(bytes) : text;
}

// "hh:mm:ss,mmm" (or with a dot); -1 when damaged.
qint64 parseTime(const QRegularExpressionMatch &m, int first) {
  // The four captures from `first` on are hours, minutes, seconds and fraction.
  const qint64 h = m.captured(first).toLongLong();
  const qint64 min = m.captured(first + 1).toLongLong();
  const qint64 s = m.captured(first + 2).toLongLong();
  QString frac = m.captured(first + 3);
  // The digits are a decimal fraction: "5" becomes 500 ms and "05" becomes 50 ms. So 1:02:03,5
  // gives 3723 s and 500 ms, 3723500.
  frac = frac.left(3).leftJustified(3, QLatin1Char('0'));
  if (min > 59 || s > 59) return -1;
  return ((h * 60 + min) * 60 + s) * 1000 + frac.toLongLong();
}

// Braces go only when a backslash follows the opening one: "{\an8}<i>Hi</i>" leaves "Hi", while
// "{Hi}" stays.
QString stripTags(QString line) {
  static const QRegularExpression html(QStringLiteral("<[^>]*>"));
  static const QRegularExpression ass(QStringLiteral("\\{\\\\[^}]*\\}"));
  return line.remove(html).remove(ass);
}
}  // namespace

bool ReadSrtCues(const QByteArray &bytes, std::vector<SubtitleCue> *cues) {
  static const QRegularExpression timeLine(
      QStringLiteral("^\\s*(\\d{1,6}):(\\d{1,2}):(\\d{1,2})[,.](\\d{1,3})\\s*-->\\s*"
                     "(\\d{1,6}):(\\d{1,2}):(\\d{1,2})[,.](\\d{1,3})"));
  std::vector<SubtitleCue> out;
  // "\r\n" comes first in the pattern; split in two it would put a blank line after each time line
  // and close the cue before its text.
  const QStringList lines = decode(bytes).split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
  SubtitleCue *open = nullptr;  // the block whose text lines are being read
  for (const QString &line : lines) {
    const QRegularExpressionMatch m = timeLine.match(line);
    if (m.hasMatch()) {
      const qint64 start = parseTime(m, 1);
      const qint64 stop = parseTime(m, 5);
      // Closed before the check, so the text of a damaged block does not join the cue before it.
      open = nullptr;
      // A damaged stop is -1 and so fails the second test.
      if (start < 0 || stop <= start) continue;
      out.push_back({start, stop, {}});
      open = &out.back();
    } else if (line.trimmed().isEmpty()) {
      open = nullptr;  // a blank line ends the block; the next number line is skipped
    } else if (open) {
      if (!open->text.isEmpty()) open->text += QLatin1Char('\n');
      open->text += stripTags(line).trimmed();
    }
  }
  // Stable, so cues with the same start keep their file order and CueAt prefers the later one.
  std::stable_sort(out.begin(), out.end(), [](const SubtitleCue &a, const SubtitleCue &b) {
    return a.startMs < b.startMs;
  });
  // On failure the caller's list is left as it was.
  if (out.empty()) return false;
  *cues = std::move(out);
  return true;
}

const SubtitleCue *CueAt(const std::vector<SubtitleCue> &cues, qint64 ms) {
  constexpr int kOverlapsLooked = 16;  // cues still running from before a later one
  // Finds the first cue starting after ms, then steps back. With cues 0-10000 and 2000-3000, 2500
  // gives the second; at 3000 that one has ended, and the first is returned.
  auto it = std::upper_bound(cues.begin(), cues.end(), ms,
                             [](qint64 t, const SubtitleCue &c) { return t < c.startMs; });
  for (int n = 0; it != cues.begin() && n < kOverlapsLooked; ++n) {
    --it;
    if (ms < it->stopMs) return &*it;
  }
  return nullptr;
}
