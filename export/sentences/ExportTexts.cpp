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
  return UiText(section, "Text_NoneInRange",
                QStringLiteral("No sentence of the subtitle lies inside the chosen time range "
                               "(or each is too short to cut), so nothing was written."));
}

QString FilesWritten(const char *section, int count) {
  return UiText(section, "Text_FilesWritten", QStringLiteral("%1 files written.")).arg(count);
}

bool MayReplace(const TExportFeedback &feedback, const char *section, const QStringList &outputs) {
  QStringList existing;
  for (const QString &name : outputs)
    if (QFileInfo(name).isFile()) existing.append(QFileInfo(name).fileName());
  if (existing.isEmpty()) return true;
  // A long list is cut: the first names tell the learner which export it was.
  constexpr int kNamesShown = 6;
  QStringList shown = existing.mid(0, kNamesShown);
  if (existing.size() > kNamesShown) shown.append(QStringLiteral("..."));
  const QString question =
      UiText(section, "Text_ReplaceFiles",
             QStringLiteral("The folder already holds %1 of the files this export writes:"))
          .arg(existing.size()) +
      QStringLiteral("\n\n") + shown.join(u'\n') + QStringLiteral("\n\n") +
      UiText(section, "Text_ReplaceQuestion", QStringLiteral("Replace them?"));
  return feedback.ask(question);
}

}  // namespace ExportTexts
