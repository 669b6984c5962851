/*
 * Rewrites the RTF source of a note in one pass from front to back, copying text to Converted and
 * putting time tags in place of the markers. LoadFile decodes the file and runs Convert, which
 * first handles times behind paragraph marks and then hidden links; SaveToFile writes the result.
 * Both passes share one read position, so the second goes on where the first stopped.
 */
#include "subtitles/TQuillan_To_LinkNote.h"

#include "foundation/FileUtils.h"
#include "platform/win/CodePages.h"
#include "subtitles/SubtitleTime.h"
#include "subtitles/TRxLrcLinkNoting.h"

#include <QDir>
#include <QFileInfo>

namespace {

const QString kPar = QStringLiteral("\\par");
const QString kLinkMarker = QStringLiteral("[\\v news:/s/");

// The seven characters around a colon (two before it, four behind), without
// the blank in front of a one-digit minute.
QString timeAround(const QString &text, int colon) {
  return text.mid(qMax(0, colon - 2), 7).trimmed();
}

QString tagOf(qint32 ms) { return "[" + TRxLrcLinkNoting::FormatTimeTag(ms, false) + "]  "; }

}  // namespace

bool TQuillan_To_LinkNote::LoadFile(const QString &fileName) {
  FileName = fileName;
  if (!QFileInfo(fileName).isFile()) return false;
  Convert(CodePages::toUnicode(ReadFileBytes(fileName), CodePages::systemAnsiCodePage()));
  return true;
}

void TQuillan_To_LinkNote::Convert(const QString &s) {
  Converted.clear();
  Times.clear();
  int pos = 0;  // S is s from pos on
  const int mp = int(s.indexOf(QLatin1String("<MP>")));
  const int mpEnd = int(s.indexOf(QLatin1String("</MP>")));
  if (mp >= 0 && mpEnd >= 0 && mp < mpEnd) {
    // The paragraph pass needs both marks in the right order; otherwise the whole text is left to
    // the link pass.
    const int rEnd = mpEnd + 1;  // R: up to and including the "<" of "</MP>"
    for (int par = int(s.indexOf(kPar, pos)); par >= 0 && par + kPar.size() <= rEnd;
         par = int(s.indexOf(kPar, pos))) {
      const int k = par + int(kPar.size()) - pos;
      const bool hasColon = s.mid(par + kPar.size() + 1, 8).contains(u':');
      Converted += s.mid(pos, k);
      pos += k;
      if (!hasColon) continue;
      const int colon = int(s.indexOf(u':', pos));
      const qint32 ms = ParseLrcTime(timeAround(s, colon));
      if (ms >= 0) {
        // For "\par 01:23.4Hello" the colon is at 7, the time fills 5 to 11 and reading goes on at
        // 12, with "Hello".
        pos = colon + 5;  // the text between "\par" and the time goes
        Converted += "\r\n" + tagOf(ms);
        Times.append(ms);
      } else {
        Converted += s.mid(pos, k);
        pos += k;
      }
    }
  }
  for (int m = int(s.indexOf(kLinkMarker, pos)); m >= 0; m = int(s.indexOf(kLinkMarker, pos))) {
    Converted += s.mid(pos, m - pos);
    pos = m + int(kLinkMarker.size());
    const int colon = int(s.indexOf(u':', pos));
    // The marker itself is already dropped here, but the text behind it stays, as pos stands right
    // after the marker.
    if (colon < 0 || colon - pos > 20) continue;
    const QString start = timeAround(s, colon);
    int after = colon + 5;
    QString end;
    if (after < s.size() && s[after] == u'-') {
      end = s.mid(after + 1, 7);
      // Steps over the dash and the seven characters of the end time.
      after += 8;
    }
    pos = qMin(after, int(s.size()));
    const int close = int(s.indexOf(QLatin1String(" ]"), pos));
    if (close < 0 || close - pos > 10) continue;
    pos = close + 2;
    const qint32 startMs = ParseLrcTime(start);
    if (startMs < 0) continue;
    Converted += tagOf(startMs);
    Times.append(startMs);
    const qint32 endMs = end.isEmpty() ? -1 : ParseLrcTime(end.trimmed());
    // An end time is listed in Times but gets no tag in the text, so Times can hold more entries
    // than there are tags.
    if (endMs >= 0) Times.append(endMs);
  }
  Converted += s.mid(pos);
}

bool TQuillan_To_LinkNote::SaveToFile(const QString &fileName) const {
  QDir().mkpath(QFileInfo(fileName).absolutePath());
  // Uses the code page LoadFile decoded with, as the RTF source is 8-bit text.
  return SaveFileWhole(fileName,
                       CodePages::fromUnicode(Converted, CodePages::systemAnsiCodePage()));
}
