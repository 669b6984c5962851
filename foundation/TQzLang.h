#pragma once

#include "foundation/LangTexts.h"

#include <QString>
#include <QStringList>

#include <memory>

class QObject;
class QWidget;
class TUnicIniFile;

// Name lists the main window fills at start-up; every translation and export
// uses them. Entries match inside names, without case.
struct TQzLangNameLists {
  QStringList Skip;   // components left alone
  QStringList Combo;  // "<form>_<combo box>" whose items are translated
  static TQzLangNameLists &Shared();
};

// Applies a language file (a Unicode ini file, one section per form, named by
// the form's objectName) to forms, and writes the forms' texts into one. Keys:
// "Form_Caption", "Form_Hint", "<name>_Caption", "<name>_Hint",
// "<name>Items<i>_Text" (tree and listed combo items) and
// "<name>Columns<i>_Caption" (table headers). Caption is a window's title, a
// label's, button's or action's text, a group box's or menu's title, or a tab
// page's tab text; Hint is the tool tip. Qt controls are all Unicode, so texts
// are set as they are and fonts keep their character set.
class TQzLang {
 public:
  TQzLang();
  ~TQzLang();

  // Opens the file (created empty when missing; EIniFileException when that fails).
  void SetFileName(const QString &fileName);
  void SetCharset(int charset);
  void SetReferences(const QStringList &marks, const QStringList &texts);

  // False when the form's translation stopped at an error.
  bool TranslateForm(QWidget *form);
  void TranslateAll();
  void ExportForm(QWidget *form, bool eraseFirst);
  void ExportAllForms(bool eraseFirst);

  QString ExpandText(const QString &text, QObject *component) const;
  static QString EncodeText(const QString &text) { return EncodeLangText(text); }
  QByteArray ToCodePage(const QString &text) const;

  // The application's forms: its top-level widgets that have a name and the
  // forms kept inside other windows (their own language owners), by name.
  static QList<QWidget *> ApplicationForms();

 private:
  std::unique_ptr<TUnicIniFile> ini_;
  int charset_ = 1;
  TLangRefTable refs_;
  TQzLangNameLists lists_;
};

// Translate every form, or one, when the file exists. `refMarks`/`refTexts`
// replace reference marks in texts when both are given.
void TranslateApplication(const QString &languageFile, int charset,
                          const QStringList &refMarks = {}, const QStringList &refTexts = {});
void TranslateForm(QWidget *form, const QString &languageFile, int charset,
                   const QStringList &refMarks = {}, const QStringList &refTexts = {});
// Writes every form into the file (its folder made when missing). False when
// the file can't be created or written.
bool ExportLanguageFile(const QString &languageFile, bool deleteFirst);
// `part` keeps `form`'s texts wherever it is moved (a docked pane's content):
// translating or exporting `form` reaches it, and the window it sits in leaves it.
// A form inside another window that owns itself is translated with every form.
void SetLanguageOwner(QWidget *part, QWidget *form);
