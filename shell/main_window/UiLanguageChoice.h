#pragma once

#include <QString>

#include <array>

// The rules that pick the interface language from the system's locale facts,
// the language files present and the stored choice.

struct TUiLocaleFacts {
  quint32 InstallLanguage = 0;
  quint32 SystemDefaultLcid = 0;
  bool EnglishInstall = false;  // the install language is an English one
  bool EnglishSystemDefault = false;
};

// What SelectUiLanguage gives for a code: the id (0 English, 1 Simplified,
// 2 Traditional Chinese), the font charset kept for the translator and the
// language file below the program folder.
struct TUiLanguageSelection {
  int Id = 0;
  int Charset = 1;
  QString Code;
  QString FileName;  // "lang/<code>.lang"
};

// "cht" for 1028, "eng" for 1033, "chs" for 2052, else `code` as it was; an
// English install on an English system counts as 1033.
QString LanguageByLcid(const QString &code, const TUiLocaleFacts &facts);

// The start-up choice: "eng" ("chs" without the English file), then the
// locale, then the stored checks of Simplified, Traditional Chinese and
// English (the last checked one in that order wins) when they were loaded.
QString ChooseUILanguageCode(bool englishFileExists, const TUiLocaleFacts &facts, bool storedLoaded,
                             const std::array<bool, 3> &storedChecks);

TUiLanguageSelection SelectUiLanguage(const QString &code);
