/*
 * Keeps at most one Qt catalogue installed, held in a function-local static: a call takes the old
 * one out before it looks at the language.
 */
#include "shell/main_window/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <memory>

namespace {

std::unique_ptr<QTranslator> &Installed() {
  static std::unique_ptr<QTranslator> translator;
  return translator;
}

}  // namespace

void InstallQtTranslations(int uiLangId) {
  std::unique_ptr<QTranslator> &installed = Installed();
  if (installed) QCoreApplication::removeTranslator(installed.get());
  installed.reset();
  if (uiLangId != 1 && uiLangId != 2) return;
  auto translator = std::make_unique<QTranslator>();
  // "qt_" names the catalogue that pulls in every Qt module's own.
  const QString name = QLatin1String(uiLangId == 1 ? "qt_zh_CN" : "qt_zh_TW");
  if (!translator->load(name, QLibraryInfo::path(QLibraryInfo::TranslationsPath))) return;
  QCoreApplication::installTranslator(translator.get());
  // installTranslator takes no ownership, so the static has to keep the translator alive for as
  // long as it is installed.
  installed = std::move(translator);
}
