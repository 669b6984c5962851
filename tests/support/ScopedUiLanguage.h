#pragma once

#include "foundation/TQzLang.h"
#include "foundation/UiLanguage.h"

#include <QString>
#include <QWidget>

// Translates forms with one of the program's language files (0 English, 1 Simplified, 2
// Traditional Chinese), as the main window does once the language was chosen.
class ScopedUiLanguage : public IUiLanguage {
 public:
  explicit ScopedUiLanguage(int langId) : m_langId(langId), m_previous(SetUiLanguage(this)) {}
  ~ScopedUiLanguage() override { SetUiLanguage(m_previous); }
  ScopedUiLanguage(const ScopedUiLanguage &) = delete;
  ScopedUiLanguage &operator=(const ScopedUiLanguage &) = delete;

  int UiLangId() override { return m_langId; }
  void ApplyLangToForm(QWidget *form) override {
    static const char *const kCodes[] = {"eng", "chs", "cht"};
    static const int kCharsets[] = {1, 134, 136};
    TranslateForm(form, QString(SONVERA_PROGRAM_DIR "/lang/%1.lang").arg(kCodes[m_langId]),
                  kCharsets[m_langId]);
  }

 private:
  int m_langId;
  IUiLanguage *m_previous;
};
