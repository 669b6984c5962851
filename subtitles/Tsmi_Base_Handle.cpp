/*
 * Turns SAMI text into sorted rows whose texts are split by paragraph class. Both ways of loading
 * end in parseText, which cuts the text at its sync tags, reads the starts, derives the ends,
 * sorts, collects the class names and then splits each row's text. That order matters: ends depend
 * on the file order, and the per-class lists of a row are sized and indexed by ClassList, so the
 * list must be complete before the first row is split.
 */
#include "subtitles/Tsmi_Base_Handle.h"

#include "platform/win/TextEncoding.h"
#include "subtitles/SubtitleTime.h"
#include "subtitles/TSmiRec.h"

#include <QRegularExpression>

#include <algorithm>

namespace {

const QString kSyncStart = "<sync start=";
constexpr qsizetype kMaxClasses = 64;

// A whole number of at most nine digits with an optional minus; kNoTime otherwise.
qint32 wholeNumber(const QString &text) {
  const bool negative = text.startsWith('-');
  const QString digits = negative ? text.mid(1) : text;
  // Nine digits give at most 999999999, which fits qint32, so the loop below can't overflow.
  if (digits.isEmpty() || digits.size() > 9) return kNoTime;
  qint32 value = 0;
  for (const QChar c : digits) {
    if (c < '0' || c > '9') return kNoTime;
    value = value * 10 + (c.unicode() - '0');
  }
  return negative ? -value : value;
}

// Blanks, tabs and line breaks have codes up to 32 and don't count as visible.
bool hasVisible(const QString &text) {
  return std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() > 32; });
}

// Appends in place (a block of many lines stays linear), with a CR between
// two parts that both show something.
void appendLine(QString &text, const QString &part) {
  if (hasVisible(part) && hasVisible(text)) text += '\r';
  text += part;
}

// The cast is unchecked; it relies on SplitSyncBlocks filling Rows with TSmiRec objects.
TSmiRec &smiRow(const std::unique_ptr<TsrtRec> &row) { return static_cast<TSmiRec &>(*row); }

}  // namespace

Tsmi_Base_Handle::Tsmi_Base_Handle(QObject *owner) : TSrtHandle_base(owner) { FormatCode = 2; }

Tsmi_Base_Handle::PClass Tsmi_Base_Handle::ParsePClassTag(const QString &line) {
  PClass out;
  // Looked for in the whole line, so a source line without a class name still reports isSource
  // through the early returns.
  out.isSource = line.contains(" id=source", Qt::CaseInsensitive);
  const qsizetype tag = line.indexOf("<p class=", 0, Qt::CaseInsensitive);
  if (tag < 0) return out;
  // 9 is the length of "<p class=". In "<P Class=ENCC ID=Source>" the name starts at 9 and the
  // blank at 13 ends it before the '>', which gives "encc".
  const qsizetype start = tag + 9;
  const qsizetype close = line.indexOf('>', start);
  if (close < 0) return out;
  qsizetype end = close;
  const qsizetype blank = line.indexOf(' ', start);
  if (blank >= 0 && blank < end) end = blank;
  out.name = line.mid(start, end - start).toLower();
  return out;
}

// Both replacements come before the split, so a line holding only "&nbsp;" counts as blank:
// "Hi<br>&nbsp;<br>there" becomes "Hi" and "there" joined by one CR LF.
QString Tsmi_Base_Handle::SamiCleanText(const QString &source) {
  QString text = source;
  text.replace("&nbsp;", " ");
  text.replace("<br>", "\r\n", Qt::CaseInsensitive);
  QStringList kept;
  for (const QString &line : TextEncoding::splitLines(text))
    if (!TrimControls(line).isEmpty()) kept << line;
  return kept.join("\r\n");
}

void Tsmi_Base_Handle::InitDefaults() {
  TSrtHandle_base::InitDefaults();
  Rows.clear();
}

bool Tsmi_Base_Handle::LoadFromFile(const QString &name) { return LoadFromFile(name, nullptr); }

bool Tsmi_Base_Handle::LoadFromFile(const QString &name, const QString *text) {
  // Set before reading, so the name stays even when the file can't be read.
  FileName = name;
  if (text) {
    parseText(*text);
    return true;
  }
  QStringList lines;
  if (!readSourceLines(name, true, lines)) return false;
  parseText(lines.join("\r\n"));
  return true;
}

void Tsmi_Base_Handle::parseText(const QString &text) {
  Rows.clear();
  SplitSyncBlocks(text);
  for (auto &row : Rows) {
    // The raw text begins with the start value here: "1000><P Class=ENCC>Hi" gives Start 1000 and
    // leaves "<P Class=ENCC>Hi". A block without '>' gets kNoTime and keeps its text.
    const qsizetype close = row->RawText.indexOf('>');
    // Blanks around the value ("<SYNC Start=1000 >") are not part of it.
    row->Start = close < 0 ? kNoTime : wholeNumber(TrimControls(row->RawText.left(close)));
    if (close >= 0) row->RawText.remove(0, close + 1);
  }
  // Must run before the ends are set, since they are computed from the starts. With starts 1000
  // and 3000 the first row ends at 2990, and the last one at 103000.
  repairNegativeStarts();
  // Ends follow the file order, before sorting, as SAMI players read them.
  for (size_t i = 0; i < Rows.size(); ++i)
    Rows[i]->End = i + 1 < Rows.size() ? Rows[i + 1]->Start - 10 : Rows[i]->Start + 100000;
  sortRowsByStart();
  CollectClasses();
  SplitAllClassTexts();
  AfterLoad();
}

void Tsmi_Base_Handle::DetectRootTag(const QString &text) {
  // Only the first '<' of the text decides; whatever else stands there, or no tag at all, selects
  // the SAMI pair.
  const qsizetype open = text.indexOf('<');
  const bool smil = open >= 0 && text.mid(open, 6).compare("<SMIL>", Qt::CaseInsensitive) == 0;
  RootOpenTag = smil ? "<smil>" : "<sami>";
  RootCloseTag = smil ? "</smil>" : "</sami>";
}

void Tsmi_Base_Handle::SplitSyncBlocks(const QString &text) {
  // Needed first, because CutAtBodyEnd builds its pattern from RootCloseTag.
  DetectRootTag(text);
  ClassList.clear();
  qsizetype at = text.indexOf(kSyncStart, 0, Qt::CaseInsensitive);
  while (at >= 0) {
    const qsizetype from = at + kSyncStart.size();
    const qsizetype next = text.indexOf(kSyncStart, from, Qt::CaseInsensitive);
    auto row = std::make_unique<TSmiRec>(this);
    // Text before the first sync tag is dropped. Only the last block can run into the closing
    // tags, so only that one is cut there.
    row->RawText = next < 0 ? CutAtBodyEnd(text.mid(from)) : text.mid(from, next - from);
    Rows.push_back(std::move(row));
    at = next;
  }
}

QString Tsmi_Base_Handle::CutAtBodyEnd(const QString &text) const {
  // White space between the two closing tags is allowed, so they never end up
  // in the last row's text.
  const QRegularExpression end("</body>\\s*" + QRegularExpression::escape(RootCloseTag),
                               QRegularExpression::CaseInsensitiveOption);
  const QRegularExpressionMatch match = end.match(text);
  return match.hasMatch() ? text.left(match.capturedStart()) : text;
}

void Tsmi_Base_Handle::CollectClasses() {
  for (const auto &row : Rows)
    for (const QString &line : TextEncoding::splitLines(row->RawText)) {
      const QString name = ParsePClassTag(line.toLower()).name;
      // Every row keeps a text per class, so damaged files can't list thousands.
      if (!name.isEmpty() && ClassList.size() < kMaxClasses && !ClassList.contains(name))
        ClassList << name;
    }
  // Keeps the index valid when a new file has fewer classes. With no classes it is 0 while
  // ClassList is empty, so check the size before indexing.
  if (CurrentClass >= ClassList.size()) CurrentClass = 0;
}

void Tsmi_Base_Handle::SplitAllClassTexts() {
  for (const auto &row : Rows) {
    TSmiRec &smi = smiRow(row);
    // One empty entry per class, so AppendClassText can index both lists by class number.
    smi.ClassTexts = QStringList(ClassList.size(), QString());
    smi.ClassSources = QStringList(ClassList.size(), QString());
    SplitClassTexts(smi);
  }
}

void Tsmi_Base_Handle::SplitClassTexts(TSmiRec &row) const {
  QStringList lines;
  for (const QString &line : TextEncoding::splitLines(row.RawText))
    if (!TrimControls(line).isEmpty()) lines << line;
  // Without classes the whole block is one text, and the lists per class stay empty.
  if (ClassList.isEmpty()) {
    row.Text = SamiCleanText(lines.join("\r\n"));
    return;
  }
  row.Text.clear();
  row.SourceText.clear();
  // -1 until a line names a class. AppendClassText updates it, so lines without a class tag
  // continue the class of the line before.
  int runningClass = -1;
  for (const QString &raw : lines) {
    QString line = TrimControls(raw);
    PClass pclass;
    // Paragraph tags are matched in any case, as in the rest of the reader.
    const qsizetype tag = line.indexOf("<p", 0, Qt::CaseInsensitive);
    const qsizetype close = tag < 0 ? -1 : line.indexOf('>', tag);
    if (close >= 0) {
      pclass = ParsePClassTag(line);
      // Only the tag is cut out; text before and after it on the line is kept.
      line = line.left(tag) + line.mid(close + 1);
    }
    AppendClassText(row, line, pclass, runningClass);
  }
}

void Tsmi_Base_Handle::AppendClassText(TSmiRec &row, const QString &raw, const PClass &pclass,
                                       int &runningClass) const {
  const QString line = SamiCleanText(raw);
  // With a single class the texts go to Text and SourceText, and the row's ClassTexts entry stays
  // empty.
  if (ClassList.size() == 1) {
    if (pclass.isSource)
      appendLine(row.SourceText, TrimControls(line));
    else
      appendLine(row.Text, line);
    return;
  }
  // A name left out of ClassList by the kMaxClasses limit gives -1 here, and its text then goes to
  // class 0, like text before the first class tag.
  if (!pclass.name.isEmpty()) runningClass = static_cast<int>(ClassList.indexOf(pclass.name));
  const int target = runningClass < 0 ? 0 : runningClass;
  if (pclass.isSource)
    appendLine(row.ClassSources[target], TrimControls(line));
  else
    appendLine(row.ClassTexts[target], line);
}
