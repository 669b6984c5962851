/*
 * Loads SSA and ASS files into rows that know their style. parseLines runs the steps in a fixed
 * order: the header and the styles are cut off the front of the line list, and the dialogues are
 * read from the rest. Styles come first because a dialogue looks up its style by name, and the
 * main styles are counted once the rows exist.
 */
#include "subtitles/TSSA_Base_Handle.h"

#include "subtitles/SubtitleTime.h"
#include "subtitles/TSSARec.h"

namespace {

bool startsText(const QString &trimmed, const char *prefix) {
  return trimmed.startsWith(QLatin1String(prefix), Qt::CaseInsensitive);
}

bool isEventsLine(const QString &trimmed) {
  return trimmed.compare("[Events]", Qt::CaseInsensitive) == 0;
}

}  // namespace

TSSA_Base_Handle::TSSA_Base_Handle(bool isAss, QObject *owner)
    : TSrtHandle_base(owner),
      IsAss(isAss),
      Styles(isAss ? std::make_unique<TA4StylesASS>() : std::make_unique<TA4Styles>()),
      StylesSection(isAss ? "[V4+ Styles]" : "[V4 Styles]") {
  FormatCode = isAss ? 3 : 4;
}

void TSSA_Base_Handle::InitDefaults() {
  TSrtHandle_base::InitDefaults();
  Rows.clear();
}

bool TSSA_Base_Handle::LoadFromFile(const QString &name) { return LoadFromFile(name, nullptr); }

bool TSSA_Base_Handle::LoadFromFile(const QString &name, const QString *text) {
  QStringList lines;
  if (!loadSourceLines(name, text, true, lines)) return false;
  parseLines(lines);
  return true;
}

bool TSSA_Base_Handle::IsRowExcluded(int row, int styleIndex) const {
  // The cast relies on the rows being TSSARec objects, which is what ReadDialogues adds.
  return static_cast<const TSSARec &>(*Rows.at(row)).StyleIndex != styleIndex;
}

void TSSA_Base_Handle::parseLines(QStringList lines) {
  Rows.clear();
  ReadHeader(lines);
  ReadStyles(lines);
  ReadDialogues(lines);
  ListMainStyles();
  repairNegativeStarts();
  sortRowsByStart();
  AfterLoad();
}

void TSSA_Base_Handle::ReadHeader(QStringList &lines) {
  Header.clear();
  for (qsizetype i = 0; i < lines.size(); ++i) {
    // Without a styles section the header stays empty and the lines are left whole.
    if (TrimControls(lines[i]).compare(StylesSection, Qt::CaseInsensitive) != 0) continue;
    Header = lines.mid(0, i).join("\r\n");
    lines.remove(0, i);
    return;
  }
}

void TSSA_Base_Handle::ReadStyles(QStringList &lines) {
  Styles->Clear();
  qsizetype events = -1;
  for (qsizetype i = 0; i < lines.size(); ++i) {
    const QString line = TrimControls(lines[i]);
    if (line.isEmpty()) continue;
    if (isEventsLine(line)) {
      events = i;
      break;
    }
    if (startsText(line, "Style:")) Styles->Add(line);
  }
  // Parsed only after the style lines have been collected up to the events section.
  Styles->ParseStyleLines();
  // With no events line, or with one already in front, nothing is cut, and ReadDialogues picks its
  // lines by their prefix.
  if (events > 0) lines.remove(0, events);
}

void TSSA_Base_Handle::ReadDialogues(const QStringList &lines) {
  for (const QString &raw : lines) {
    const QString line = TrimControls(raw);
    if (line.isEmpty() || isEventsLine(line) || startsText(line, "Format:") ||
        !startsText(line, "Dialogue:"))
      continue;
    auto row = std::make_unique<TSSARec>();
    row->RawText = line;
    row->ParseDialogue(line, *Styles);
    Rows.push_back(std::move(row));
  }
}

void TSSA_Base_Handle::ListMainStyles() {
  MainStyles.clear();
  const int styles = Styles->Count();
  // With fewer than two styles there is nothing to tell apart, so the list stays empty.
  if (styles < 2) return;
  QList<int> counts(styles, 0);
  for (const auto &row : Rows) {
    const int style = static_cast<const TSSARec &>(*row).StyleIndex;
    // Rows with an unlisted style have index -1 and count for no style.
    if (style >= 0 && style < styles) ++counts[style];
  }
  // With 100 rows and 3 styles the share is 33, so styles with 60 and 38 rows are listed and one
  // with 2 rows is not.
  const int share = GetCount() / styles;
  for (int i = 0; i < styles; ++i)
    if (counts[i] > share) MainStyles.append({Styles->At(i).Name, i});
}
