#pragma once

#include <QString>
#include <QStringList>

class QWidget;

// UiLangId values.
constexpr int kUiLangEng = 0;
constexpr int kUiLangChs = 1;
constexpr int kUiLangCht = 2;

// The interface language the main window chose, and the translation of a form
// created after start-up with it. The shell registers the implementation at
// start-up; tests register fakes. Main thread only.
class IUiLanguage {
 public:
  virtual ~IUiLanguage() = default;
  virtual int UiLangId() = 0;
  // Translates one form with the chosen language file.
  virtual void ApplyLangToForm(QWidget *form) = 0;
};

// Registers the implementation (not owned); returns the one it replaces.
IUiLanguage *SetUiLanguage(IUiLanguage *language);

// kUiLangEng while none is registered.
int CurrentUiLangId();
// Does nothing while none is registered: the form keeps its built-in texts.
void ApplyLangToForm(QWidget *form);
// A text shown at run time in the chosen language: the key of the section in
// the language file "lang/<code>.lang" of the program folder; `base` (the
// English text) when the file or the key is missing, or while no language is
// registered.
QString UiText(const char *section, const char *key, const QString &base);
// `base` and the key's text in each language file of the program folder,
// each once: a word the program writes into a learner's files in the UI
// language and reads back whatever language wrote it.
QStringList UiTextInEachLanguage(const char *section, const char *key, const QString &base);
// A colour's English name ("Red", "Money Green") in the UI language.
QString ColourName(const char *english);
