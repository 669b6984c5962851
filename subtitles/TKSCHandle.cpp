/*
 * Turns a karaoke script into rows. The lines are split at the marker line, then the statements
 * after it are cut into quoted fields, two times and a text. The rows are repaired and sorted
 * before AfterLoad runs. Without the marker the load fails before a single statement is read.
 */
#include "subtitles/TKSCHandle.h"

#include "subtitles/SubtitleTime.h"

namespace {

// Includes the opening quote of the first field, so NextQuotedField has to accept a field that
// starts without one.
const QString kAdd = "karaoke.add('";

}  // namespace

TKSCHandle::TKSCHandle(QObject *owner) : TSrtHandle_base(owner) { FormatCode = 5; }

// Successive calls on "a', 'b', 'c');" give a, b and c. The cut drops two characters, so the final
// "');" leaves ";", which is cleared. With no closing separator the whole rest is returned and
// nothing is consumed.
QString TKSCHandle::NextQuotedField(QString &rest) {
  qsizetype cut = rest.indexOf("',");
  if (cut < 0) cut = rest.indexOf("');");
  if (cut < 0) return rest;
  QString field = TrimControls(rest.left(cut));
  if (field.startsWith('\'')) field.remove(0, 1);
  rest = TrimControls(rest.mid(cut + 2));
  if (rest == ";") rest.clear();
  return field;
}

void TKSCHandle::InitDefaults() {
  TSrtHandle_base::InitDefaults();
  Rows.clear();
}

bool TKSCHandle::LoadFromFile(const QString &name) { return LoadFromFile(name, nullptr); }

bool TKSCHandle::LoadFromFile(const QString &name, const QString *text) {
  QStringList lines;
  if (!loadSourceLines(name, text, true, lines)) return false;
  return parseLines(lines);
}

bool TKSCHandle::parseLines(QStringList lines) {
  Rows.clear();
  if (!ParseHeader(lines)) return fail("not a karaoke script (no \"karaoke.clear;\"): " + FileName);
  ParseKaraokeAdds(lines);
  repairNegativeStarts();
  sortRowsByStart();
  AfterLoad();
  clearError();
  return true;
}

bool TKSCHandle::ParseHeader(QStringList &lines) {
  QStringList header;
  for (qsizetype i = 0; i < lines.size(); ++i) {
    const QString line = TrimControls(lines[i]);
    if (line.isEmpty()) continue;
    header << line;
    if (line.compare("karaoke.clear;", Qt::CaseInsensitive) == 0) {
      Header = header.join("\r\n");
      lines.remove(0, i + 1);
      return true;
    }
  }
  Header = header.join("\r\n");
  return false;
}

void TKSCHandle::ParseKaraokeAdds(const QStringList &lines) {
  for (const QString &raw : lines) {
    const QString line = TrimControls(raw);
    if (!line.startsWith(kAdd, Qt::CaseInsensitive)) continue;
    QString rest = line.mid(kAdd.size());
    const qint32 start = ParseMinSecMillis(NextQuotedField(rest));
    const qint32 end = ParseMinSecMillis(NextQuotedField(rest));
    // A statement with an unreadable time is skipped; it does not fail the load.
    if (start == kNoTime || end == kNoTime) continue;
    const QString text = NextQuotedField(rest);
    Rows.push_back(std::make_unique<TsrtRec>(start, end, text, text));
  }
}
