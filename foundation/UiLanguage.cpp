/*
 * Looks up interface texts in one ini file per language and holds the registered object that says
 * which language is chosen. UiText passes that object's id to textInLanguage, which falls back to
 * the caller's base text. UiTextInEachLanguage walks over the ids itself and so works with no
 * object registered.
 */
#include "foundation/UiLanguage.h"

#include "foundation/LangTexts.h"
#include "foundation/ProgramPaths.h"
#include "foundation/TUnicIniFile.h"

#include <QFileInfo>

namespace {
IUiLanguage *g_language = nullptr;
}  // namespace

IUiLanguage *SetUiLanguage(IUiLanguage *language) {
  IUiLanguage *previous = g_language;
  g_language = language;
  return previous;
}

int CurrentUiLangId() { return g_language ? g_language->UiLangId() : kUiLangEng; }

void ApplyLangToForm(QWidget *form) {
  if (g_language && form) g_language->ApplyLangToForm(form);
}

namespace {

const char *const kLangCodes[] = {"eng", "chs", "cht"};

// The key's text in the language file of `id`, with the outer blanks of `base`; `base` when the
// file or the key is missing.
QString textInLanguage(int id, const char *section, const char *key, const QString &base) {
  // An id outside 0 to 2 reads the "eng" file, which keeps the index inside kLangCodes.
  const QString file = ProgramDir + QStringLiteral("lang/") +
                       QLatin1String(kLangCodes[id >= kUiLangEng && id <= kUiLangCht ? id : 0]) +
                       QStringLiteral(".lang");
  if (!QFileInfo(file).isFile()) return base;
  const QString text =
      TUnicIniFile(file).ReadString(QLatin1String(section), QLatin1String(key), QString());
  if (text.isEmpty()) return base;
  // Ini values lose their outer blanks: the text keeps those of the base.
  const QString core = base.trimmed();
  // For " Save: " the core is "Save:", lead 1 and trail 7 - 1 - 5 = 1. A base of blanks alone has
  // lead 0, so its blanks all go behind the text.
  const qsizetype lead = core.isEmpty() ? 0 : base.indexOf(core);
  const qsizetype trail = base.size() - lead - core.size();
  return base.left(lead) + ExpandLangText(text.trimmed(), {}, {}) + base.right(trail);
}

}  // namespace

QString UiText(const char *section, const char *key, const QString &base) {
  if (!g_language) return base;
  return textInLanguage(g_language->UiLangId(), section, key, base);
}

QStringList UiTextInEachLanguage(const char *section, const char *key, const QString &base) {
  QStringList texts{base};
  for (int id = kUiLangEng; id <= kUiLangCht; ++id) {
    const QString text = textInLanguage(id, section, key, base);
    // A language without the key gives `base` again, which is dropped here.
    if (!texts.contains(text)) texts.append(text);
  }
  return texts;
}

QString ColourName(const char *english) {
  const QString name = QLatin1String(english);
  // "Money Green" is looked up under the key "MoneyGreen".
  return UiText("ColourNames", QString(name).remove(u' ').toLatin1().constData(), name);
}
