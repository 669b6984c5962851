/*
 * Wraps text in two passes. Wrapper walks the characters and copies the text into FOut piece by
 * piece with CR LF at the cuts, then SplitLines turns that string into a list. FPieceStart,
 * FCounted and FCandidate describe the open piece, and cut() resets all three together.
 */
#include "aatext/AAWrapText.h"

namespace {

bool isSeparator(QChar c) {
  const char16_t u = c.unicode();
  return u < 256 && (u == '.' || u == ',' || u == '?' || u == '!' || u == ' ' || u == ';' ||
                     u == ':' || u == '\t' || u == '-');
}

bool isBreakRun(QChar c) { return isSeparator(c) || c == u'\r' || c == u'\n'; }

class Wrapper {
 public:
  Wrapper(const QString &text, int limit) : FText(text), FLimit(std::max(2, limit)) {}

  QString run() {
    const int n = int(FText.size());
    int i = 0;
    while (i < n) {
      const QChar c = FText[i];
      if (c == u'\r' && i + 1 < n && FText[i + 1] == u'\n') {
        i = cut(i + 2, true);
        continue;
      }
      // A piece that is still empty takes the character, so a tiny limit
      // can't cut forever before the same character.
      if (c.unicode() >= 256 && FCounted > 0 && FCounted >= FLimit - 2) {
        i = cut(i, false);
        continue;
      }
      ++FCounted;
      if (isSeparator(c)) FCandidate = i + 1;
      ++i;
      // Cutting at the candidate moves i back, so the characters after it are counted again. With
      // limit 5, "ab cdef" fills up at "d", is cut after the space and gives "ab " and "cdef".
      if (FCounted == FLimit) i = cut(FCandidate > FPieceStart ? FCandidate : i, false);
    }
    FOut += FText.mid(FPieceStart);
    return FOut;
  }

 private:
  // Ends the piece before `pos`; returns where counting resumes.
  int cut(int pos, bool endedWithBreak) {
    const int n = int(FText.size());
    FOut += FText.mid(FPieceStart, pos - FPieceStart);
    // A piece that ended with CR LF already carries its break, and the end of the text needs none.
    if (!endedWithBreak && pos < n) FOut += QStringLiteral("\r\n");
    FPieceStart = pos;
    FCounted = 0;
    FCandidate = -1;
    while (pos < n && isBreakRun(FText[pos])) ++pos;
    return pos;
  }

  const QString &FText;
  const int FLimit;
  QString FOut;
  int FPieceStart = 0;
  int FCounted = 0;
  int FCandidate = -1;
};

}  // namespace

QStringList WrapText(const QString &text, int limit) {
  return SplitLines(Wrapper(text, limit).run());
}

QStringList SplitLines(const QString &text) {
  QStringList lines;
  QString current;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    if (c == u'\r' || c == u'\n') {
      lines.append(current);
      current.clear();
      if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
    } else {
      current += c;
    }
  }
  // A trailing break adds no empty line, but empty text still gives one.
  if (!current.isEmpty() || lines.isEmpty()) lines.append(current);
  return lines;
}
