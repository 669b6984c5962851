#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QAction;
class QWidget;
class THotkeysInfo;
class TMainStateStore;
class TQzLangOpinfo;
class TStudyWindowRegistry;

// The interface language of the run: the start-up choice (stored choice,
// locale, language files present) with the stored code page and mode, the
// switch by the three language commands, and the translation of the forms
// with the chosen file. The study windows hear of each change through the
// registry. Main thread only.
class TUiLanguage {
 public:
  // What the language works on; the hot-key table is made later in the
  // start-up, so the owner's pointer is read each time.
  struct TParts {
    QWidget &window;  // its own translation ends with the texts below
    TMainStateStore &state;
    TStudyWindowRegistry &study;
    const std::unique_ptr<THotkeysInfo> &hotkeys;
    std::function<QAction *(const QString &)> action;
    std::function<bool()> starting;    // the window's start-up is not through
    std::function<void()> fixedTexts;  // the window's texts that come from elsewhere
  };
  explicit TUiLanguage(TParts parts);

  // Start-up: the stored code page (the learner's choice for 8-bit text) and
  // mode, the language and the constant texts of the chosen language.
  void LoadLanguageAndCodePage(const TQzLangOpinfo &info);
  // Stores the chosen code page and the mode in the settings file at once;
  // false when they can't be written.
  bool SaveCodePageAndMode() const;
  // The language file the forms are translated with, below the program folder.
  QString LangFile() const;
  int UiLangId() const { return m_id; }
  int UiCharset() const { return m_charset; }
  void ApplyLangToForm(QWidget *form);
  void TranslateAllForms();
  // The three language actions share this handler: the action's name ends
  // with the language code.
  void ActUILang_EngExecute(QAction *sender);
  // Chooses the language file by id (0 English, 1 Simplified, 2 Traditional
  // Chinese) and translates every form.
  void SetUiLanguage(int id);

 private:
  bool ChooseUILanguage(const TQzLangOpinfo &info);
  void SelectUiLanguage(const QString &code);
  void SwitchUiLanguage(const QString &code);
  void AfterTranslation();
  QStringList HotkeyReferenceMarks() const;
  QStringList HotkeyKeyTexts() const;

  TParts m_parts;
  int m_id = 0;
  QString m_code = QStringLiteral("eng");
  int m_charset = 1;
};
