/*
 * Chooses the interface language and carries a change of it through the program. At start-up
 * LoadLanguageAndCodePage reads the stored settings, picks a language and loads the constant
 * strings; later a menu action or an id leads to SwitchUiLanguage. Both paths go through
 * SelectUiLanguage, which sets the id, charset and code that the other methods read, so it must
 * run before anything asks for LangFile. After the main window or the whole application is
 * translated, AfterTranslation tells the study windows and the widgets.
 */
#include "shell/main_window/TUiLanguage.h"

#include "foundation/ConstStrings.h"
#include "foundation/ProgType.h"
#include "foundation/ProgramPaths.h"
#include "foundation/TQzLang.h"
#include "foundation/TQzLangOpinfo.h"
#include "foundation/TUnicIniFile.h"
#include "platform/win/CodePages.h"
#include "shell/hotkeys/THotkeysInfo.h"
#include "shell/main_window/QtTranslations.h"
#include "shell/main_window/TMainStateStore.h"
#include "shell/main_window/UiLanguageChoice.h"
#include "shell/study/TStudyWindowRegistry.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QWidget>

#include <array>

namespace {

// Gathers the system's language facts in one plain struct, so the choice itself can be made
// without asking the system.
TUiLocaleFacts LocaleFactsOf(const TQzLangOpinfo &info) {
  TUiLocaleFacts facts;
  facts.InstallLanguage = info.InstallLanguage();
  facts.SystemDefaultLcid = info.SystemDefaultLcid();
  facts.EnglishInstall = info.IsEnglishSystem();
  facts.EnglishSystemDefault = TQzLangOpinfo::IsEnglishLcid(info.SystemDefaultLcid());
  return facts;
}

void FillTranslatorNameLists() {
  // The lists are shared by the whole program and are assigned, not appended to, so a repeated
  // call leaves no duplicates.
  TQzLangNameLists &lists = TQzLangNameLists::Shared();
  lists.Skip = QStringList{QStringLiteral("ReopenSub")};
  lists.Combo = QStringList{QStringLiteral("FmFilter_Cbwholewd"),
                            QStringLiteral("FmHotKeyTb_cbox_apparea"),
                            QStringLiteral("FmQZDxSrt_Center_cbo_Axix_Silence_def"),
                            QStringLiteral("FmSvPlayer_Main_cbRepPause"),
                            QStringLiteral("TFmAAEffect_cboGradualStyle"),
                            QStringLiteral("TFmAAEffect_cboTextureMode")};
}

// Widgets that name things themselves (the colour boxes) hear of the new
// language as Qt's own widgets do; a window's children hear it from their
// window, so only windows without a parent are told.
void TellWidgetsOfTheLanguage() {
  // sendEvent delivers before it returns, so an event on the stack is enough for all windows.
  QEvent change(QEvent::LanguageChange);
  for (QWidget *window : QApplication::topLevelWidgets())
    if (!window->parentWidget()) QCoreApplication::sendEvent(window, &change);
}

}  // namespace

TUiLanguage::TUiLanguage(TParts parts) : m_parts(std::move(parts)) {}

// The stored code page is the learner's choice for 8-bit subtitles as it
// stands: captions are Unicode here, so no interface code page replaces it,
// and the system's page would only turn off the detection that "none" keeps.
void TUiLanguage::LoadLanguageAndCodePage(const TQzLangOpinfo &info) {
  int codePage = 0;
  m_parts.state.SaveLoadMainVariables(false, codePage, CurrentProgType);
  CodePages::setChosenCodePage(codePage);
  // Must come before the strings are loaded, because LangFile depends on the code chosen here.
  ChooseUILanguage(info);
  LoadSaveConstStrings(false, ProgramDir + LangFile());
}

bool TUiLanguage::SaveCodePageAndMode() const {
  int codePage = CodePages::chosenCodePage();
  // The first argument true means store, false means load. The ini file is written only if storing
  // succeeded, and the result is true only if both did.
  return m_parts.state.SaveLoadMainVariables(true, codePage, CurrentProgType) &&
         SaveIniFile(m_parts.state.IniFile());
}

bool TUiLanguage::ChooseUILanguage(const TQzLangOpinfo &info) {
  FillTranslatorNameLists();
  // Starts as all false, which is what the choice sees when no state exists. The return value
  // tells whether a stored choice was loaded, not which language was picked.
  std::array<bool, 3> stored{};
  const bool loaded = m_parts.state.Exists() && m_parts.state.LoadUILanguageChoice(stored);
  const QString code =
      ChooseUILanguageCode(QFile::exists(ProgramDir + QStringLiteral("lang/eng.lang")),
                           LocaleFactsOf(info), loaded, stored);
  SelectUiLanguage(code);
  return loaded;
}

void TUiLanguage::SelectUiLanguage(const QString &code) {
  // The :: calls the free function; this method has the same name and would otherwise hide it.
  const TUiLanguageSelection selection = ::SelectUiLanguage(code);
  m_id = selection.Id;
  m_charset = selection.Charset;
  m_code = selection.Code;
  InstallQtTranslations(m_id);
  m_parts
      .action(QLatin1String(m_id == 1   ? "ActUILang_Chs"
                            : m_id == 2 ? "ActUILang_Cht"
                                        : "ActUILang_Eng"))
      ->setChecked(true);
}

// Worked out from the current code at each call, so it cannot lag behind a change of language.
QString TUiLanguage::LangFile() const { return ::SelectUiLanguage(m_code).FileName; }

QStringList TUiLanguage::HotkeyReferenceMarks() const {
  return m_parts.hotkeys ? m_parts.hotkeys->References() : QStringList();
}

QStringList TUiLanguage::HotkeyKeyTexts() const {
  return m_parts.hotkeys ? m_parts.hotkeys->KeyTexts() : QStringList();
}

void TUiLanguage::ApplyLangToForm(QWidget *form) {
  TranslateForm(form, ProgramDir + LangFile(), m_charset, HotkeyReferenceMarks(), HotkeyKeyTexts());
  // Only the main window's translation is followed by the wider notice; a dialog translated on its
  // own disturbs no other window.
  if (form == &m_parts.window) AfterTranslation();
}

void TUiLanguage::TranslateAllForms() {
  TranslateApplication(ProgramDir + LangFile(), m_charset, HotkeyReferenceMarks(),
                       HotkeyKeyTexts());
  AfterTranslation();
}

void TUiLanguage::ActUILang_EngExecute(QAction *sender) {
  // Ignored while the program is starting.
  if (m_parts.starting()) return;
  // The code is the end of the action's name: "ActUILang_Chs" gives "chs".
  SwitchUiLanguage(sender->objectName().right(3).toLower());
}

void TUiLanguage::SwitchUiLanguage(const QString &code) {
  SelectUiLanguage(code);
  // The file name depends on the code just selected, so it can be tested only now. Without the
  // file the forms keep the texts they have.
  if (!QFile::exists(ProgramDir + LangFile())) return;
  SetFfdshowLanguage(m_id);
  TranslateApplication(ProgramDir + LangFile(), m_charset, HotkeyReferenceMarks(),
                       HotkeyKeyTexts());
  // Loaded before AfterTranslation, so that the windows told there already find the new strings.
  LoadSaveConstStrings(false, ProgramDir + LangFile());
  AfterTranslation();
}

void TUiLanguage::SetUiLanguage(int id) {
  SwitchUiLanguage(QLatin1String(id == 1 ? "chs" : id == 2 ? "cht" : "eng"));
}

// The last step of every translation that includes the main window. The study windows hear first,
// then the fixed texts are set, and Qt's language event goes out last.
void TUiLanguage::AfterTranslation() {
  m_parts.study.Send(&IStudyWindow::LanguageChanged);
  m_parts.fixedTexts();
  TellWidgetsOfTheLanguage();
}
