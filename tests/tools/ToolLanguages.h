#pragma once

#include "foundation/ProgramPaths.h"
#include "foundation/UiLanguage.h"
#include "support/ScopedUiLanguage.h"

#include <QString>

#include <gtest/gtest.h>

// The caption a tool window shows after a save, in each UI language.
struct DoneCaption {
  int langId;
  const char *text;
};
inline constexpr DoneCaption kDoneCaptions[] = {
    {kUiLangEng, "done!"}, {kUiLangChs, "完成！"}, {kUiLangCht, "完成！"}};

// The language files are read from the program folder, which the tests
// otherwise point elsewhere.
class ShippedLanguageFiles {
 public:
  ShippedLanguageFiles() : m_saved(ProgramDir) {
    ProgramDir = QStringLiteral(SONVERA_PROGRAM_DIR "/");
  }
  ~ShippedLanguageFiles() { ProgramDir = m_saved; }
  ShippedLanguageFiles(const ShippedLanguageFiles &) = delete;
  ShippedLanguageFiles &operator=(const ShippedLanguageFiles &) = delete;

 private:
  QString m_saved;
};

// Runs `check` in each UI language, with the shipped language files, giving
// it the caption the window should show after a save.
template <typename Check>
void inEachUiLanguage(const Check &check) {
  const ShippedLanguageFiles languageFiles;
  for (const DoneCaption &row : kDoneCaptions) {
    SCOPED_TRACE(row.langId);
    const ScopedUiLanguage language(row.langId);
    check(QString::fromUtf8(row.text));
  }
}
