#include "export/sentences/ExportTexts.h"

#include "foundation/UiLanguage.h"
#include "subtitles/TSrtHandle_base.h"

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

}  // namespace ExportTexts
