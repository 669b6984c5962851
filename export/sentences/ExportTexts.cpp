/*
 * Puts together the wording of an export's outcome and the question asked before files are
 * replaced. Each text is looked up by section and key, with the English wording passed along as
 * the default. MayReplace comes before the writing and turns the names of the outputs into one
 * question; the other two word the result afterwards.
 */
#include "export/sentences/ExportTexts.h"

#include "export/sentences/TExportFeedback.h"
#include "foundation/UiLanguage.h"
#include "subtitles/TSrtHandle_base.h"

#include <QFileInfo>

namespace ExportTexts {

QString NothingToCut(const char *section, const TSrtHandle_base &rows) {
  if (rows.GetCount() == 0)
    return UiText(section, "Text_NoSentences",
                  QStringLiteral("The subtitle holds no sentences, so nothing was written:"))
               .trimmed() +
           QStringLiteral("\n\n") + rows.FileName;
  // Reached with at least one row present, so the cause is the range or the length of the pieces,
  // not an empty subtitle.
  return UiText(section, "Text_NoneInRange",
                QStringLiteral("No sentence of the subtitle lies inside the chosen time range "
                               "(or each is too short to cut), so nothing was written."));
}

QString FilesWritten(const char *section, int count) {
  return UiText(section, "Text_FilesWritten", QStringLiteral("%1 files written.")).arg(count);
}

namespace {

// A long list is cut: the first names tell the learner which export it was.
QString namesList(const QStringList &names) {
  // Seven names give six lines and then "..."; six names are listed whole.
  constexpr int kNamesShown = 6;
  QStringList shown = names.mid(0, kNamesShown);
  if (names.size() > kNamesShown) shown.append(QStringLiteral("..."));
  return shown.join(u'\n');
}

}  // namespace

bool MayReplace(const TExportFeedback &feedback, const char *section, const QStringList &outputs,
                const QStringList &staying) {
  QStringList existing;
  for (const QString &name : outputs)
    if (QFileInfo(name).isFile()) existing.append(QFileInfo(name).fileName());
  if (existing.isEmpty()) return true;
  QString question =
      UiText(section, "Text_ReplaceFiles",
             QStringLiteral("The folder already holds %1 of the files this export writes:"))
          .arg(existing.size()) +
      QStringLiteral("\n\n") + namesList(existing) + QStringLiteral("\n\n");
  // Files of the earlier export past this one's count stay: the folder then mixes the two.
  if (!staying.isEmpty())
    question += UiText(section, "Text_OthersStay",
                       QStringLiteral("Other files with the same prefix stay as they are:")) +
                QStringLiteral("\n\n") + namesList(staying) + QStringLiteral("\n\n");
  // With no Ask callback set the answer is No, so existing files are not replaced unasked.
  return feedback.ask(question +
                      UiText(section, "Text_ReplaceQuestion", QStringLiteral("Replace them?")));
}

}  // namespace ExportTexts
