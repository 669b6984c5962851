#include "foundation/UiLanguage.h"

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
