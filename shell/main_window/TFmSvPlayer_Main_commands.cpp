#include "shell/main_window/TFmSvPlayer_Main.h"

#include "foundation/BusyGuard.h"
#include "foundation/FileUtils.h"
#include "foundation/LongOperation.h"
#include "foundation/ProgramPaths.h"
#include "foundation/QzMessageBox.h"
#include "foundation/UiLanguage.h"
#include "platform/panels/ControlAlign.h"
#include "platform/panels/TAlignPanel.h"
#include "playback/engines/TFmMPlayer_Dx.h"
#include "playback/player/Tmp_base.h"
#include "playback/study_bar/TFmSrtBar.h"
#include "playback/study_bar/TLabelAgent.h"
#include "shell/hotkeys/HkeyTable.h"
#include "shell/hotkeys/HotkeyFiles.h"
#include "shell/hotkeys/HotkeyTablePage.h"
#include "shell/hotkeys/TFmHotKeyTb.h"
#include "shell/hotkeys/THkeyGridRows.h"
#include "shell/hotkeys/THotkeysInfo.h"
#include "shell/layout/TMainLayoutPanels.h"
#include "shell/layout/TpnlLayOut_H.h"
#include "shell/main_window/THotkeyDispatcher.h"
#include "shell/main_window/TMainPlaybackHosts.h"
#include "shell/main_window/TMainShellHosts.h"
#include "shell/main_window/TMainTimeAdjustHost.h"
#include "shell/main_window/TOpenFlow.h"
#include "shell/main_window/TProgTypeSwitch.h"
#include "shell/main_window/TUiLanguage.h"
#include "shell/options/TVsFilterManager.h"
#include "shell/study/StudyProjectKinds.h"
#include "shell/study/TStudyWindowRegistry.h"
#include "shell/subtitle_manager/TSubIOMgr.h"
#include "shell/subtitle_manager/TSubManager.h"
#include "subtitle_views/timing/TFmSrtTimeAdject.h"
#include "subtitle_views/timing/TFmSrtTimeAdjectEx.h"
#include "subtitles/TFmSvMFPrj.h"
#include "subtitles/TMFOptsHandle_base.h"
#include "subtitles/TSrtHandle_base.h"
#include "subtitles/TsrtH_Pool.h"

#include <QAction>
#include <QApplication>
#include <QDebug>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QMenu>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QToolButton>
#include <QUrl>

namespace {

// Pages of the program's web site by UI language: English, else Chinese.
constexpr const char *kHomePageEnglish = "https://www.sonvera.org/en/";
constexpr const char *kHomePageChinese = "https://www.sonvera.org/zh/";
constexpr const char *kResourcesPage = "resources/";

// The desktop's volume controls, the first one installed is started.
struct TVolumeControl {
  const char *program;
  const char *argument;
};
constexpr TVolumeControl kVolumeControls[] = {
    {"pavucontrol", ""}, {"pavucontrol-qt", ""}, {"gnome-control-center", "sound"}};

// Change-notice kinds the waveform's range edits send.
constexpr int kNoticeRowsDeleted = 2;
constexpr int kNoticeRowsMerged = 3;

TSrtHandle_base *MainSubtitleHandle() {
  return SubtitlePool ? SubtitlePool->GetMainHandle() : nullptr;
}

}  // namespace

// Connects the program's own commands and enables them; the study windows'
// commands join with their windows (TFmSvPlayer_Main_study.cpp).
void TFmSvPlayer_Main::ConnectCommandHandlers() {
  m_openUrl = [](const QUrl &url) { return QDesktopServices::openUrl(url); };
  const auto on = [this](const char *name, auto handler) {
    QAction *action = Action(QLatin1String(name));
    connect(action, &QAction::triggered, this, handler);
    action->setEnabled(true);
  };
  // The multi-file time dialogs: modal, owned by the application, each with a
  // host of its own that goes with it.
  const auto timeDialog = [this](auto make) {
    return [this, make] {
      auto *host = new TMainTimeAdjustHost(*this);
      QDialog *dialog = make(*host);
      host->setParent(dialog);
      ApplyLangToForm(dialog);
      dialog->exec();
    };
  };
  on("ActTimeAdjust1",
     timeDialog([](ITimeAdjustHost &h) -> QDialog * { return new TFmSrtTimeAdject(h); }));
  on("ActTimeAdjustEx1",
     timeDialog([](ITimeAdjustHost &h) -> QDialog * { return new TFmSrtTimeAdjectEx(h); }));
  on("ActTimeAdjust_Expand",
     timeDialog([](ITimeAdjustHost &h) -> QDialog * { return new TFmSrtTimeAdject_Expand(h); }));
  on("muWform_skill", [this] { OpenHelpFile(QStringLiteral("help/wform.htm"), true); });
  on("ActWForm_selMerge", [this] { WaveRangeEdit(true); });
  on("ActWForm_selDelete", [this] { WaveRangeEdit(false); });

  // New and save routing of the main subtitle.
  on("Act_File_addnew_bySubT", [this] {
    const qint32 target = TProgTypeSwitch::CompareTarget(m_shellHosts->CurrentProgType());
    if (target >= 0) TSubIOMgr::NewBlankSubt(quint32(target), true);
  });
  on("Act_dictation_addnew_bySubT", [] { TSubIOMgr::NewBlankSubt(0, true); });
  on("Act_editSub_addnew_bySubT", [] { TSubIOMgr::NewBlankSubt(1, true); });
  on("Act_File_addnew_White_LrcRtf", [this] { SubManager->NewLrcRtfSubt(); });
  on("Act_dictation_addnew_White", [this] { SubManager->NewLrcRtfSubt(); });
  on("Act_File_addnew_White_Lrc", [this] { SubManager->NewLrcSubt(); });
  on("Act_editSub_addnew_White_Lrc", [this] { SubManager->NewLrcSubt(); });
  on("Act_File_addnew_White_Srt", [this] { SubManager->NewSrtSubt(); });
  on("Act_editSub_addnew_White_Srt", [this] { SubManager->NewSrtSubt(); });
  on("Act_File_Save", [this] { Act_File_SaveExecute(); });
  on("Act_File_SaveAs", [this] { Act_File_SaveAsExecute(); });
  on("Act_File_SaveAsSrt", [this] { Act_File_SaveAsSrtExecute(); });
  on("ActSubt_appointed", [this] { SubManager->ConfigOrGenerate(); });
  on("actSubt_switch_MAux1", [this] { SubManager->SwapMainAndAux1(); });

  // Proofreading.
  connect(Btn_dictation_comp_showEditor, &QToolButton::clicked, this, [this] {
    const qint32 target = TProgTypeSwitch::CompareTarget(m_shellHosts->CurrentProgType());
    if (target == 0) {
      ToggleCheckAction(Action(QStringLiteral("Act_dictation_comp_showEditor")));
    } else if (target == 1) {
      if (QAction *result = m_study->OwnAction("Act_Compare_showresult")) ToggleCheckAction(result);
    }
  });

  // Full screen.
  on("ActFullScreen", [this] { FmSrtBar->SwitchFullScreen(nullptr); });
  connect(btnFullScreen, &QToolButton::clicked, this, [this] {
    Action(QStringLiteral("ActFullScreen"))->setChecked(btnFullScreen->isChecked());
    FmSrtBar->SwitchFullScreen(btnFullScreen);
  });

  // Playback settings. Rewinding at the media end follows its check (the
  // player takes the stored check when it is made).
  QAction *rewind = Action(QStringLiteral("actPlayback_AutoRewind"));
  connect(rewind, &QAction::toggled, this, [this](bool on) {
    if (Player) Player->SetAutoRewind(on);
  });
  rewind->setEnabled(true);
  // Read where a waveform is wanted; the learner only changes the check.
  for (const char *name : {"ActShowWform_auto", "ActWform_AutoShow_GenFm"})
    Action(QLatin1String(name))->setEnabled(true);
  // The smoothing is chosen in the font settings it opens, so the click
  // itself leaves the check as it was.
  on("ActUseAAText", [this] {
    QAction *smooth = Action(QStringLiteral("ActUseAAText"));
    smooth->setChecked(!smooth->isChecked());
    FmSrtBar->PopLBsetfontClick();
  });

  // The subtitle bar's note at the play position, placed in time order (the
  // note window's link answers the button for a note at the cursor).
  connect(btnNote, &QToolButton::clicked, this, [this] { FmSrtBar->btnNoteClick(btnNote); });

  // The study project's layout page (the settings command is enabled by an open).
  const auto layoutPage = [this] { ShowPrjLayoutTab(*FMFOpts); };
  connect(Action(QStringLiteral("act_File_showOptions_prj")), &QAction::triggered, this,
          layoutPage);
  on("ActLoutO_ShowMore", layoutPage);
  on("Act_UseRmEngine", [this] { m_openFlow->Act_UseRmEngineExecute(); });

  // Panes, tools and settings.
  on("ActVsSubShowOpt1", [this] { VsFilterManager->ConfigFilter1(); });
  on("ActVsSubShowOpt2", [this] { VsFilterManager->ConfigFilter2(); });
  on("ActHotKey_userDefine", [this] {
    BusyCursorGuard hourglass;
    ShowHotkeyDialog(*HotkeysInfo, *m_shellHosts, this);
  });

  // Help files and pages.
  on("ActHelp", [this] { OpenHelpFile(QStringLiteral("help/help.htm"), true); });
  on("MuHelp_FastInHand", [this] { OpenHelpFile(QStringLiteral("help/FastInHand.htm"), true); });
  on("Act_fastKey_Table", [this] { ShowHotkeyTablePage(); });
  const auto page = [this, &on](const char *name, const char *subPage) {
    on(name, [this, subPage] {
      const bool english = Action(QStringLiteral("ActUILang_Eng"))->isChecked();
      m_openUrl(QUrl(QLatin1String(english ? kHomePageEnglish : kHomePageChinese) +
                     QLatin1String(subPage)));
    });
  };
  page("MuWebSite_home", "");
  page("ActResourcesDownLd", kResourcesPage);
  // The system's volume control; without one installed the command is not offered.
  QAction *volume = Action(QStringLiteral("ActVolume"));
  const TVolumeControl *mixer = nullptr;
  for (const TVolumeControl &control : kVolumeControls)
    if (!mixer && !QStandardPaths::findExecutable(QLatin1String(control.program)).isEmpty())
      mixer = &control;
  volume->setVisible(mixer);
  if (mixer)
    on("ActVolume", [mixer] {
      QStringList arguments;
      if (*mixer->argument) arguments << QLatin1String(mixer->argument);
      QProcess::startDetached(QLatin1String(mixer->program), arguments);
    });
  // No CD ripper exists here, and audio CD tracks are no files.
  Action(QStringLiteral("ActCdRip"))->setVisible(false);
}

void TFmSvPlayer_Main::UseCommonEngine() {
  m_playbackHosts->SetRmEngineEnabled(false);
  Action(QStringLiteral("Act_UseRmEngine"))->setChecked(false);
  m_openFlow->Act_UseRmEngineExecute();
}

// Merges or deletes the rows of the looped waveform selection (or at the
// single play-from time) in the main subtitle.
void TFmSvPlayer_Main::WaveRangeEdit(bool merge) {
  const quint8 mode = Player->Repeat().RepeatMode;
  TSrtHandle_base *handle = MainSubtitleHandle();
  if ((mode != kRepeatNormal && mode != kRepeatSentence && mode != kRepeatPauseAtEnd) ||
      !MainSubtitleLoaded() || !handle)
    return;
  const TRepeatState &repeat = Player->Repeat();
  const qint32 from = repeat.WaveLoop ? repeat.WaveLoopStart : qint32(Player->Marks().PlayFromMs);
  const qint32 to = repeat.WaveLoop ? repeat.WaveLoopEnd : from;
  if (merge && !m_study->ConfirmPendingEdits()) return;
  if (merge)
    handle->MergeRange(from, to);
  else
    handle->DeleteRange(from, to);
  if (handle->OnChanged)
    handle->OnChanged(this, merge ? kNoticeRowsMerged : kNoticeRowsDeleted, -1, -1);
}

void TFmSvPlayer_Main::Act_File_SaveExecute() {
  if (!MainSubtitleHandle()) return;
  if (MainIsLrcRtf(SubtitleHandles()))
    Action(QStringLiteral("Act_dictation_Save"))->trigger();
  else
    FmSrtBar->ActSaveExecute();
}

void TFmSvPlayer_Main::Act_File_SaveAsExecute() {
  if (!MainSubtitleHandle()) return;
  if (MainIsLrcRtf(SubtitleHandles()))
    Action(QStringLiteral("Act_dictation_SaveAs"))->trigger();
  else
    FmSrtBar->actsaveAsExecute();
}

void TFmSvPlayer_Main::Act_File_SaveAsSrtExecute() {
  if (MainIsLrcRtf(SubtitleHandles())) Action(QStringLiteral("Act_dictation_SaveAsSrt"))->trigger();
}

void TFmSvPlayer_Main::ToggleCheckAction(QAction *action) {
  if (action && action->isEnabled()) action->trigger();
}

void TFmSvPlayer_Main::OpenHelpFile(const QString &name, bool mustExist) {
  OpenPage(ProgramDir + name, mustExist);
}

void TFmSvPlayer_Main::OpenPage(const QString &path, bool mustExist) {
  if (mustExist && !QFile::exists(path)) return;
  m_openUrl(QUrl::fromLocalFile(path));
}

// The key-table page is made from the table in use each time it is asked for,
// so it never lists a key the program does not have, in the UI language. It is
// the learner's own page: it goes to their cache folder, never beside the
// program's help.
void TFmSvPlayer_Main::ShowHotkeyTablePage() {
  THkeyGridRows table;
  LoadLearnersHotkeyTable(table, CurrentHotkeyTable());
  table.Sort(Hkey::col_Id, true);
  const auto word = [](const char *key, const char *english) {
    return UiText("FmHotKeyTb", key, QLatin1String(english)).remove(u'&');
  };
  THotkeyPageTexts texts;
  texts.Title = Action(QStringLiteral("Act_fastKey_Table"))
                    ->text()
                    .remove(QRegularExpression(QStringLiteral("\\(&.\\)")))
                    .remove(u'&')
                    .trimmed();
  texts.KeyHeader = word("gdvw1Columns3_Caption", "Key");
  texts.CommandHeader = word("gdvw1Columns9_Caption", "Description");
  texts.AreaHeader = word("gdvw1Columns8_Caption", "Valid in");
  texts.AreaNames = {word("cbox_appareaItems0_Text", "Whole program"),
                     word("cbox_appareaItems1_Text", "Subtitle editor")};
  texts.LangId = m_language->UiLangId();
  const QString cache = LearnerCacheDir();
  const QString page = cache + QStringLiteral("help/FastKeyTable.htm");
  const QByteArray html = HotkeyTablePage(table, texts, [this](qint32 k) {
                            return m_hotkeys->HotkeyHasCommand(k);
                          }).toUtf8();
  QString reason;
  if (cache.isEmpty() || !QDir().mkpath(FolderOf(page)) || !SaveFileWhole(page, html, &reason)) {
    QzMessageBox(SaveErrorText(page, reason));
    return;
  }
  OpenPage(page, false);
}

qint32 TFmSvPlayer_Main::IdOfShortcut(QKeyCombination key, quint32 nativeScanCode) const {
  return m_hotkeys->IdOfShortcut(key, nativeScanCode);
}

qint32 TFmSvPlayer_Main::HotKeyPress(qint32 id) { return m_hotkeys->HotKeyPress(id); }

bool TFmSvPlayer_Main::TakesKeyPress(qint32 id) { return m_hotkeys->TakesKeyPress(id); }

void TFmSvPlayer_Main::CreateHotkeyDispatcher() {
  m_hotkeys = std::make_unique<THotkeyDispatcher>(THotkeyTargets{
      this, *m_study, [this] { return static_cast<const THotkeysInfo *>(HotkeysInfo.get()); },
      [this](const QString &name) { return Action(name); },
      [this](const QString &name) { return Menu(name); },
      [this] { return FmSrtBar ? FmSrtBar->ActShowAutoGenSubT : nullptr; },
      [this] { return FmSrtBar.get(); }, [this] { return Player.get(); }, btnRewd, btnford, btnPlay,
      [this] { return FmMPlayer_Dx != nullptr; },
      [this] {
        if (FmMPlayer_Dx) FmMPlayer_Dx->ToggleFullScreenKey();
      },
      [this](quint8 mode) {
        m_playbackHosts->enterRepMode(mode, false);
        m_playbackHosts->CheckModeAction(mode);
      }});
}

void TFmSvPlayer_Main::BuildHotkeyTable() { BuildHotkeyTableSilently(*HotkeysInfo); }

void TFmSvPlayer_Main::ReregisterHotkeys() { HotkeysInfo->ReregisterHotkeys(); }

// Ctrl+Alt+End lets go of every hot key; the study windows hear of the Ctrl
// key's release.
void TFmSvPlayer_Main::keyReleaseEvent(QKeyEvent *event) {
  QMainWindow::keyReleaseEvent(event);
  if (FormNotReady) return;
  if (event->key() == Qt::Key_End &&
      (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) ==
          (Qt::ControlModifier | Qt::AltModifier))
    HotkeysInfo->ReleaseHotkeys();
  if (event->key() == Qt::Key_Control) m_study->Send(&IStudyWindow::ControlKeyUp);
}

namespace {

// The docked subtitle bar is fitted only in the window, with a main subtitle.
bool SubtitleBarFits(const Tmp_base &player, bool mainSubtitleLoaded) {
  return mainSubtitleLoaded && !player.Screen().FullScreen;
}

}  // namespace

void TFmSvPlayer_Main::FitSubtitleBarWidth() {
  QWidget *host = m_playbackHosts->GripPanel();
  if (!host || !host->parentWidget() || !SubtitleBarFits(*Player, MainSubtitleLoaded())) return;
  host->resize(host->parentWidget()->width(), host->height());
  FmSrtBar->FitLabelWidth();
  QCoreApplication::processEvents();
  FitSubtitleBarHeight();
}

void TFmSvPlayer_Main::FitSubtitleBarHeight() {
  QWidget *host = m_playbackHosts->GripPanel();
  if (!host || !SubtitleBarFits(*Player, MainSubtitleLoaded())) return;
  QCoreApplication::processEvents();
  FmSrtBar->Agent().Update();
  QCoreApplication::processEvents();
  // A sentence is never cut: one taller than the bar's place gets smaller
  // type, and when even the smallest is too tall the bottom panel holding the
  // place grows (within its limits).
  if (const QWidget *home = host->parentWidget(); home && home != this) {
    const int room = home->height() - host->y() - 1;
    FmSrtBar->FitTextHeight(room);
    const int missing = FmSrtBar->Agent().Height() - room;
    if (missing > 0 && home == static_cast<QWidget *>(Panels->pnlbotmLeft))
      SetControlHeight(Panels->panelBotmBase, Panels->panelBotmBase->height() + missing);
  }
  host->resize(host->width(), FmSrtBar->Agent().Height() + 1);
}

void TFmSvPlayer_Main::AttachNoteSwitchMenu(QMenu *menu) { m_openFlow->AttachNoteSwitchMenu(menu); }
