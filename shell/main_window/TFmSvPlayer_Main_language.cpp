/*
 * Settles the interface language at start-up and switches it while the program runs. A
 * three-letter code such as "chs" goes through SelectUiLanguage, which sets the id, the charset
 * and the stored code that the other methods share. LangFile derives the file name from that
 * stored code, so a language has to be selected before texts are loaded or forms translated.
 * AfterTranslation comes last and refreshes texts that the form translation doesn't supply.
 */
#include "shell/main_window/TFmSvPlayer_Main.h"

#include "foundation/ConstStrings.h"
#include "foundation/ProgType.h"
#include "foundation/ProgramPaths.h"
#include "foundation/TQzLang.h"
#include "foundation/TQzLangOpinfo.h"
#include "playback/study_bar/TRepHandle.h"
#include "shell/hotkeys/THotkeysInfo.h"
#include "shell/main_window/QtTranslations.h"
#include "shell/main_window/TMainStateStore.h"
#include "shell/main_window/UiLanguageChoice.h"
#include "shell/study/TStudyWindowRegistry.h"

#include <QAction>
#include <QFile>
#include <QToolButton>

namespace {

TUiLocaleFacts LocaleFactsOf(const TQzLangOpinfo &info) {
  TUiLocaleFacts facts;
  facts.InstallLanguage = info.InstallLanguage();
  facts.SystemDefaultLcid = info.SystemDefaultLcid();
  facts.EnglishInstall = info.IsEnglishSystem();
  facts.EnglishSystemDefault = TQzLangOpinfo::IsEnglishLcid(info.SystemDefaultLcid());
  return facts;
}

// Assigns whole lists to the shared object, so a repeated call replaces the entries instead of
// doubling them.
void FillTranslatorNameLists() {
  TQzLangNameLists &lists = TQzLangNameLists::Shared();
  lists.Skip = QStringList{QStringLiteral("ReopenSub")};
  lists.Combo = QStringList{QStringLiteral("FmFilter_Cbwholewd"),
                            QStringLiteral("FmHotKeyTb_cbox_apparea"),
                            QStringLiteral("FmQZDxSrt_Center_cbo_Axix_Silence_def"),
                            QStringLiteral("FmSvPlayer_Main_cbRepPause"),
                            QStringLiteral("TFmAAEffect_cboGradualStyle"),
                            QStringLiteral("TFmAAEffect_cboTextureMode")};
}

}  // namespace

// Start-up: the stored code page and mode, the language, the code page rules
// and the constant texts of the chosen language.
void TFmSvPlayer_Main::LoadLanguageAndCodePage() {
  m_state->SaveLoadMainVariables(false, UICodePage, CurrentProgType);
  ChooseUILanguage();
  const int systemCodePage = LangOpinfo->CodePageOfLcid(LangOpinfo->SystemDefaultLcid());
  // Both steps take UICodePage in and overwrite it: the stored value has to be loaded before, and
  // the start-count rule works on the result of the first.
  UICodePage = ChooseUICodePage(LangOpinfo->IsEnglishSystem(), UICodePage, systemCodePage);
  UICodePage = FirstStartCodePage(m_state->StartCount(), UICodePage, systemCodePage);
  LoadSaveConstStrings(false, ProgramDir + LangFile());
}

// The result tells whether a stored choice was read, not whether a language file was found. With
// no stored state the load is skipped and all three flags stay false.
bool TFmSvPlayer_Main::ChooseUILanguage() {
  FillTranslatorNameLists();
  std::array<bool, 3> stored{};
  const bool loaded = m_state->Exists() && m_state->LoadUILanguageChoice(stored);
  const QString code =
      ChooseUILanguageCode(QFile::exists(ProgramDir + QStringLiteral("lang/eng.lang")),
                           LocaleFactsOf(*LangOpinfo), loaded, stored);
  SelectUiLanguage(code);
  return loaded;
}

void TFmSvPlayer_Main::SelectUiLanguage(const QString &code) {
  // The leading :: picks the free function; without it the name would resolve to this member,
  // which returns nothing.
  const TUiLanguageSelection selection = ::SelectUiLanguage(code);
  m_uiLangId = selection.Id;
  UILangCharset = selection.Charset;
  m_langCode = selection.Code;
  InstallQtTranslations(m_uiLangId);
  // setChecked emits toggled but not triggered, so marking the action doesn't start another
  // language switch.
  Action(QLatin1String(m_uiLangId == 1   ? "ActUILang_Chs"
                       : m_uiLangId == 2 ? "ActUILang_Cht"
                                         : "ActUILang_Eng"))
      ->setChecked(true);
}

QString TFmSvPlayer_Main::LangFile() const { return ::SelectUiLanguage(m_langCode).FileName; }

QStringList TFmSvPlayer_Main::HotkeyReferenceMarks() const {
  return HotkeysInfo ? HotkeysInfo->References() : QStringList();
}

void TFmSvPlayer_Main::ApplyLangToForm(QWidget *form) {
  const QStringList keys = HotkeysInfo ? HotkeysInfo->KeyTexts() : QStringList();
  TranslateForm(form, ProgramDir + LangFile(), UILangCharset, HotkeyReferenceMarks(), keys);
  // Other forms, such as the mode chooser, get their own texts only; the follow-up concerns the
  // main window.
  if (form == this) AfterTranslation();
}

void TFmSvPlayer_Main::TranslateAllForms() {
  const QStringList keys = HotkeysInfo ? HotkeysInfo->KeyTexts() : QStringList();
  TranslateApplication(ProgramDir + LangFile(), UILangCharset, HotkeyReferenceMarks(), keys);
  AfterTranslation();
}

// The three language actions share this handler: the action's name ends with
// the language code.
void TFmSvPlayer_Main::ActUILang_EngExecute(QAction *sender) {
  if (FormNotReady) return;
  // "ActUILang_Chs" gives "Chs", then "chs"; renaming an action therefore changes the code it
  // selects.
  SwitchUiLanguage(sender->objectName().right(3).toLower());
}

void TFmSvPlayer_Main::SwitchUiLanguage(const QString &code) {
  // Has to precede the file check, because LangFile answers for the code stored here.
  SelectUiLanguage(code);
  if (!QFile::exists(ProgramDir + LangFile())) return;
  SetFfdshowLanguage(m_uiLangId);
  const QStringList keys = HotkeysInfo ? HotkeysInfo->KeyTexts() : QStringList();
  TranslateApplication(ProgramDir + LangFile(), UILangCharset, HotkeyReferenceMarks(), keys);
  // Reloaded before AfterTranslation, which copies some of these constants onto the subtitle
  // buttons.
  LoadSaveConstStrings(false, ProgramDir + LangFile());
  AfterTranslation();
}

// Uses the same numbering as m_uiLangId: 1 is "chs", 2 is "cht", and any other value falls back to
// "eng".
void TFmSvPlayer_Main::SetUiLanguage(int id) {
  SwitchUiLanguage(QLatin1String(id == 1 ? "chs" : id == 2 ? "cht" : "eng"));
}

// Texts that come from elsewhere than the form's own section. The menu tool
// bar shows the menus' own titles, so it follows by itself.
void TFmSvPlayer_Main::AfterTranslation() {
  m_study->Send(&IStudyWindow::LanguageChanged);
  BtnHideSubtM->setText(cnts_MainSubt2);
  btnHideSubtAux1->setText(cnts_MainSubt3);
  BtnHideSubtAux2->setText(cnts_MainSubt4);
  if (!FormNotReady) RepHandle->ShowModeCaption(RepHandle->GetCheckedModeAction());
}

// Meant to run once per window: a second call would add second connections, and each click would
// then run its handler twice.
void TFmSvPlayer_Main::ConnectStateHandlers() {
  for (const char *name : {"ActUILang_Eng", "ActUILang_Chs", "ActUILang_Cht"}) {
    QAction *action = Action(QLatin1String(name));
    action->setEnabled(true);
    // The action is captured by value because the loop variable is gone by the time the signal
    // arrives.
    connect(action, &QAction::triggered, this, [this, action] { ActUILang_EngExecute(action); });
  }
  QAction *chooser = Action(QStringLiteral("Act_Show_FmProgType"));
  chooser->setEnabled(true);
  connect(chooser, &QAction::triggered, this, &TFmSvPlayer_Main::Act_Show_FmProgTypeExecute);
  btn_Show_FmProgType->setEnabled(true);
  connect(btn_Show_FmProgType, &QToolButton::clicked, this,
          &TFmSvPlayer_Main::Act_Show_FmProgTypeExecute);
  Action(QStringLiteral("Act_Show_ProgType_noMore"))->setEnabled(true);
}
