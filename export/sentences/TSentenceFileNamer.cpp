#include "export/sentences/TSentenceFileNamer.h"

#include "platform/win/CodePages.h"

int TSentenceFileNamer::CounterDigits(bool hasSubtitle, int rows) {
  if (!hasSubtitle) return 1;
  if (rows <= 99) return 2;
  if (rows <= 999) return 3;
  return 4;
}

int TSentenceFileNamer::TextLengthLimit(int folderLength, int maxLength, int prefixLength) {
  int limit = maxLength;
  if (folderLength + maxLength > 250) limit = 250 - folderLength;
  return limit - (prefixLength + 10);
}

QString TSentenceFileNamer::SentenceNamePart(const QString &text, int limit, int codePage) {
  static const QString forbidden = QStringLiteral("\"*/:<>?\\|");
  QString safe;
  safe.reserve(text.size());
  for (const QChar c : text) {
    if (c == u'\t' || c == u'\n' || c == u'\r') {
      safe += u' ';
    } else if (c.unicode() < 32 || forbidden.contains(c)) {
      safe += u'_';
    } else {
      safe += c;
    }
  }
  int bytes = 0;
  for (qsizetype i = 0; i < safe.size(); ++i) {
    const qsizetype width = safe[i].isHighSurrogate() && i + 1 < safe.size() ? 2 : 1;
    bytes += int(CodePages::fromUnicode(safe.mid(i, width), codePage).size());
    if (bytes > limit) return safe.left(i);
    i += width - 1;
  }
  return safe;
}

QString TSentenceFileNamer::FileName(const QString &folder, const QString &prefix, int counter,
                                     int digits, const QString &text) {
  // Blanks around the text (a sentence cut at a blank, no text at all) would end up before
  // ".mp3" or doubled, where a learner neither sees nor types them; the dots that end a
  // sentence ("please.", "Wait...") would run into the extension's.
  QString part = text.trimmed();
  while (!part.isEmpty() && (part.back() == u'.' || part.back().isSpace())) part.chop(1);
  return folder + prefix + QStringLiteral("%1").arg(counter, digits, 10, QLatin1Char('0')) +
         (part.isEmpty() ? QString() : u' ' + part) + QStringLiteral(".mp3");
}
