/*
 * Picks a language code from the locale, the files present and the stored checks, then turns a
 * code into the id, charset and file name that belong to it.
 */
#include "shell/main_window/UiLanguageChoice.h"

namespace {

constexpr quint32 kLcidEnglishUs = 1033;
constexpr quint32 kLcidTraditionalChinese = 1028;
constexpr quint32 kLcidSimplifiedChinese = 2052;

}  // namespace

QString LanguageByLcid(const QString &code, const TUiLocaleFacts &facts) {
  const quint32 id =
      facts.EnglishInstall && facts.EnglishSystemDefault ? kLcidEnglishUs : facts.SystemDefaultLcid;
  switch (id) {
    case kLcidTraditionalChinese:
      return QStringLiteral("cht");
    case kLcidEnglishUs:
      return QStringLiteral("eng");
    case kLcidSimplifiedChinese:
      return QStringLiteral("chs");
    default:
      return code;
  }
}

QString ChooseUILanguageCode(bool englishFileExists, const TUiLocaleFacts &facts, bool storedLoaded,
                             const std::array<bool, 3> &storedChecks) {
  QString code = englishFileExists ? QStringLiteral("eng") : QStringLiteral("chs");
  code = LanguageByLcid(code, facts);
  if (!storedLoaded) return code;
  const char *const codes[] = {"chs", "cht", "eng"};
  // There is no break, so a later check wins: {true, false, true} passes through "chs" and ends as
  // "eng". With none checked the locale's code stays.
  for (int i = 0; i < 3; ++i)
    if (storedChecks[i]) code = QLatin1String(codes[i]);
  return code;
}

TUiLanguageSelection SelectUiLanguage(const QString &code) {
  TUiLanguageSelection selection;
  if (code == QLatin1String("chs")) {
    selection = {1, 134, code, {}};
  } else if (code == QLatin1String("cht")) {
    selection = {2, 136, code, {}};
  } else {
    // An unknown or empty code lands here too and is replaced by "eng", so the file name never
    // carries the caller's text.
    selection = {0, 1, QStringLiteral("eng"), {}};
  }
  selection.FileName = QStringLiteral("lang/") + selection.Code + QStringLiteral(".lang");
  return selection;
}
