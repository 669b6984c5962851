#pragma once

#include "foundation/ProgramPaths.h"
#include "foundation/UiLanguage.h"

#include <QString>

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
