/*
 * Splits a bilingual subtitle into two SRT texts, or merges two subtitles into one, working on
 * text already decoded by the caller. Both ways first build a handle whose class follows from the
 * path's extension. A split decides once for the whole subtitle which language comes first, then
 * cuts the rows one by one; a merge takes rows and times from the first source and asks an aligner
 * for the second's text. The name helpers and Save then serve the windows that write the result.
 */
#include "tools/bilang/TBilingualSubtitle.h"

#include "foundation/FileUtils.h"
#include "platform/win/TextEncoding.h"
#include "subtitles/SubtitleTime.h"
#include "subtitles/TSrtHandle.h"
#include "subtitles/TsrtH_Pool.h"
#include "subtitles/TsubTAux_manager.h"

#include <QStringList>

#include <memory>

namespace {

// The path only picks the reader; the rows come from `text`. Null means no reader was found.
std::unique_ptr<TSrtHandle_base> loadHandle(const QString &path, const QString &text,
                                            QString *error) {
  std::unique_ptr<TSrtHandle_base> handle(TsrtH_Pool::NewHandleByExt(path));
  if (!handle) {
    if (error) *error = QStringLiteral("No subtitle reader for %1").arg(path);
    return nullptr;
  }
  // Without a parent, the unique_ptr is the sole owner.
  handle->setParent(nullptr);  // lives for this one run only
  handle->LoadFromText(text);
  return handle;
}

QString firstLine(const QString &text) { return TextEncoding::splitLines(text).value(0); }

QStringList nonBlankLines(const QString &text) {
  QStringList lines;
  for (const QString &line : TextEncoding::splitLines(text))
    if (!line.trimmed().isEmpty()) lines << line;
  return lines;
}

// The scan starts at the third line, as a change at the second needs no search among three: one
// English and two Chinese lines find no change and split at 3 / 2 = 1. Two English and one Chinese
// split at 2.
qsizetype oddSplitPoint(const QStringList &lines) {
  for (qsizetype i = 2; i < lines.size(); ++i)
    if (TBilingualSubtitle::IsEnglishLike(lines[i]) !=
        TBilingualSubtitle::IsEnglishLike(lines[i - 1]))
      return i;
  return lines.size() / 2;
}

}  // namespace

bool TBilingualSubtitle::IsEnglishLike(const QString &text) {
  const QString stripped = TSrtHandle_base::StripSubtitleTags(text);
  qsizetype narrow = 0;
  for (const QChar c : stripped)
    if (c.unicode() < 256) ++narrow;
  // Rounding down does no harm, as `narrow` is whole: of 5 characters 4 are too few (4 < 4), of 6
  // characters 5 are enough (4 < 5). Empty text is not English-like.
  return stripped.size() * 4 / 5 < narrow;
}

bool TBilingualSubtitle::EnglishFirst(const TSrtHandle_base &handle) {
  int english = 0;
  for (int row = 0; row < handle.GetCount(); ++row) {
    const QString line = firstLine(handle.GetRawText(row));
    if (!line.trimmed().isEmpty() && IsEnglishLike(line)) ++english;
  }
  // Rows with a blank first line still count in the total. Of 4 rows 3 must be English-like; a tie
  // means Chinese first.
  return english > handle.GetCount() / 2;
}

void TBilingualSubtitle::SplitBilingualText(const QString &text, bool englishFirst,
                                            QString *english, QString *chinese) {
  const QStringList lines = nonBlankLines(text);
  english->clear();
  chinese->clear();
  // A lone line ignores `englishFirst`, and the other output stays empty. No lines at all pass
  // through the even case and leave both empty.
  if (lines.size() == 1) {
    (IsEnglishLike(lines[0]) ? *english : *chinese) = lines[0];
    return;
  }
  const qsizetype at = lines.size() % 2 == 0 ? lines.size() / 2 : oddSplitPoint(lines);
  const QString first = lines.mid(0, at).join(QStringLiteral("\r\n"));
  const QString second = lines.mid(at).join(QStringLiteral("\r\n"));
  *english = englishFirst ? first : second;
  *chinese = englishFirst ? second : first;
}

bool TBilingualSubtitle::Split(const QString &sourcePath, const QString &sourceText,
                               QString *englishSrt, QString *chineseSrt, QString *error) {
  const auto source = loadHandle(sourcePath, sourceText, error);
  if (!source) return false;
  // Plain SRT copies of the rows: the output is SRT whatever the source's kind.
  TSrtHandle englishCopy, chineseCopy;
  source->CopyTo(&englishCopy);
  source->CopyTo(&chineseCopy);
  const bool englishFirst = EnglishFirst(*source);
  // Rows are matched by number, so a row without text is still written to both copies to keep
  // their times in step.
  for (int row = 0; row < source->GetCount(); ++row) {
    QString english, chinese;
    SplitBilingualText(source->GetRawText(row), englishFirst, &english, &chinese);
    englishCopy.SetRawText(row, english);
    chineseCopy.SetRawText(row, chinese);
  }
  *englishSrt = englishCopy.BuildSrtText(true, -1, true);
  *chineseSrt = chineseCopy.BuildSrtText(true, -1, true);
  return true;
}

bool TBilingualSubtitle::Merge(const QString &firstPath, const QString &firstText,
                               const QString &secondPath, const QString &secondText,
                               QString *merged, QString *error) {
  const auto first = loadHandle(firstPath, firstText, error);
  // The second source is not tried after the first fails, so the error names the first.
  const auto second = first ? loadHandle(secondPath, secondText, error) : nullptr;
  if (!second) return false;
  // Declared after both handles, so it is destroyed before the handles it was given.
  TsubTAux_manager aligner;
  aligner.SetHandles(first.get(), second.get(), nullptr);
  // An empty line ends each entry, as SRT readers expect.
  QStringList blocks;
  for (int row = 0; row < first->GetCount(); ++row)
    blocks << QStringList{QString::number(row + 1),
                          FormatSrtTimeRange(first->SavedStart(row), first->SavedEnd(row)),
                          first->GetRawText(row), aligner.GetAux1TextForRow(row), QString()}
                  .join(QStringLiteral("\r\n"));
  *merged = blocks.join(QStringLiteral("\r\n"));
  return true;
}

QString TBilingualSubtitle::ProposedName(const QString &sourcePath, const QString &suffix) {
  const QString ext = TsrtH_Pool::ExtensionOf(sourcePath);
  return sourcePath.left(sourcePath.size() - ext.size()) + suffix;
}

QString TBilingualSubtitle::SrtFileName(const QString &chosen) {
  return chosen.endsWith(QStringLiteral(".srt"), Qt::CaseInsensitive)
             ? chosen
             : chosen + QStringLiteral(".srt");
}

bool TBilingualSubtitle::Save(const QString &text, const QString &path, QString *error) {
  QString reason;
  // Splitting into lines first makes the line ends of `text` irrelevant, such as the bare line
  // feeds a text pane returns.
  if (SaveWideTextLines(path, TextEncoding::splitLines(text), &reason)) return true;
  if (error) *error = SaveErrorText(path, reason);
  return false;
}
