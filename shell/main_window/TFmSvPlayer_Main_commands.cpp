#include "shell/main_window/TFmSvPlayer_Main.h"

#include "foundation/BusyGuard.h"
#include "foundation/LongOperation.h"
#include "foundation/ProgramPaths.h"
#include "foundation/QzMessageBox.h"
#include "playback/player/Tmp_base.h"
#include "playback/study_bar/TFmSrtBar.h"
#include "shell/hotkeys/TFmHotKeyTb.h"
#include "shell/hotkeys/THotkeysInfo.h"
#include "shell/main_window/IDictionaryServices.h"
#include "shell/main_window/IExportServices.h"
#include "shell/main_window/IFollowReadServices.h"
#include "shell/main_window/INoteWindowServices.h"
#include "shell/main_window/ISubtitleEditorServices.h"
#include "shell/main_window/ISubtitleToolServices.h"
#include "shell/main_window/IWaveformServices.h"
#include "shell/main_window/TMainShellHosts.h"
#include "shell/main_window/WaveformZoom.h"
#include "shell/options/TVsFilterManager.h"
#include "shell/subtitle_manager/TSubIOMgr.h"
#include "shell/subtitle_manager/TSubManager.h"
#include "subtitles/TMFOptsHandle_base.h"
#include "subtitles/TSrtHandle_base.h"
#include "subtitles/TsrtH_Pool.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QFile>
#include <QTextEdit>
#include <QToolButton>
#include <QUrl>

namespace {

// Pages of the program's web site by UI language: English, else Chinese.
constexpr const char *kHomePageEnglish = "https://www.sonvera.org/en/";
constexpr const char *kHomePageChinese = "https://www.sonvera.org/zh/";
constexpr const char *kResourcesPage = "resources/";

// Change-notice kinds the waveform's range edits send.
constexpr int kNoticeRowsDeleted = 2;
constexpr int kNoticeRowsMerged = 3;

// Compare-source kinds of the study project.
constexpr qint32 kCompareSourceUnset = 0;
constexpr qint32 kCompareSourceFile = 1;
constexpr qint32 kCompareSourceMarkedBlock = 3;

BusyFlag WaveZoomBusy;

TSrtHandle_base *MainSubtitleHandle() {
  return SubtitlePool ? SubtitlePool->GetMainHandle() : nullptr;
}

bool MainIsLrcRtf() {
  const TSrtHandle_base *handle = MainSubtitleHandle();
  return handle && handle->FormatCode == 1;
}

bool IsBlankText(const QString &text) {
  for (QChar c : text)
    if (c != u'\r' && c != u'\n' && c != u' ') return false;
  return true;
}

}  // namespace

// Connects the commands built here and enables those whose work needs no
// window of a later subsystem; the rest follow the registered services
// (EnableServiceCommands).
void TFmSvPlayer_Main::ConnectCommandHandlers() {
  OpenUrl = [](const QUrl &url) { return QDesktopServices::openUrl(url); };
  const auto on = [this](const char *name, auto handler) {
    QAction *action = Action(QLatin1String(name));
    connect(action, &QAction::triggered, this, handler);
    action->setEnabled(true);
  };
  on("ActWFormSectDec", [this] { ActWFormSectDecExecute(true); });
  on("ActWFormSectInc", [this] { ActWFormSectDecExecute(false); });
  on("ActWFormPagePre", [this] {
    if (Services.Waveform) Services.Waveform->PageMove(false);
  });
  on("ActWFormPageNext", [this] {
    if (Services.Waveform) Services.Waveform->PageMove(true);
  });
  on("ActWformOverlapInc", [this] {
    if (Services.Waveform) Services.Waveform->StepOverlap(true);
  });
  on("ActWformOverlapDec", [this] {
    if (Services.Waveform) Services.Waveform->StepOverlap(false);
  });
  on("ActWForm_useLogAmp", [this] {
    if (Services.Waveform)
      Services.Waveform->SetLogAmplitude(Action(QStringLiteral("ActWForm_useLogAmp"))->isChecked());
  });
  on("ActShowWform_ctrl", [this] {
    if (Services.Waveform)
      Services.Waveform->SetToolPanelVisible(
          Action(QStringLiteral("ActShowWform_ctrl"))->isChecked());
  });
  on("ActShowWform_Opt", [this] {
    if (Services.Waveform) Services.Waveform->ToggleOptionsPanel();
  });
  on("muWform_skill", [this] { OpenHelpFile(QStringLiteral("help/wform.htm"), true); });
  on("ActWForm_selMerge", [this] { WaveRangeEdit(true); });
  on("ActWForm_selDelete", [this] { WaveRangeEdit(false); });
  on("ActWForm_generator", [this] {
    if (Services.Export) Services.Export->ShowWaveFormGenerator(1);
  });
  for (const char *name : {"Act_File_addnew_byWform", "Act_dictation_addnew_byWform",
                           "Act_editSub_addnew_byWform", "actPlay_autoGenSub_byWform"})
    on(name, [this] {
      if (Services.Export) Services.Export->ShowWaveFormGenerator(0);
    });
  on("ActWform_Gen_Batch", [this] {
    if (Services.Export) Services.Export->ShowWaveFormGeneratorBatch();
  });

  // New and save routing of the main subtitle.
  on("Act_File_addnew_bySubT", [this] {
    const qint32 target = CompareTargetOfProgType();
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
  on("Act_File_SaveAsScript", [this] { Act_File_SaveAsScriptExecute(); });
  on("Act_File_SaveAsSrt", [this] { Act_File_SaveAsSrtExecute(); });
  on("Act_dictation_Save", [this] {
    if (MainIsLrcRtf() && Services.Note) Services.Note->SaveDictation();
  });
  on("Act_dictation_SaveAs", [this] {
    if (MainIsLrcRtf() && Services.Note) Services.Note->SaveDictationAs();
  });
  on("Act_dictation_SaveAsSrt", [this] {
    if (MainIsLrcRtf() && Services.Note) Services.Note->ExportDictationTimeMarks();
  });
  on("ActSubt_appointed", [this] { SubManager->ConfigOrGenerate(); });
  on("actSubt_switch_MAux1", [this] { SubManager->SwapMainAndAux1(); });

  // Proofreading.
  on("Act_dictation_comp_showEditor", [this] {
    if (!Services.Tools) return;
    if (!Action(QStringLiteral("Act_dictation_comp_showEditor"))->isChecked())
      Services.Tools->CloseDocCompare();
    else if (CompareSourceReady())
      Services.Tools->ShowDocCompare();
  });
  on("Act_editSub_comp_showEditor", [this] {
    if (Services.Tools && CompareSourceReady()) Services.Tools->ShowDocCompare();
  });
  on("Act_dictation_comp_SetSrc", [this] {
    if (Services.Tools) Services.Tools->ShowCompareSourceDialog();
  });
  on("Act_dictation_comp_direct", [this] {
    if (Services.Tools && FMFOpts->Record.CompareSourceKind == kCompareSourceUnset)
      Services.Tools->ShowCompareSourceDialog();
  });
  connect(Btn_dictation_comp_showEditor, &QToolButton::clicked, this, [this] {
    const qint32 target = CompareTargetOfProgType();
    if (target == 0) {
      ToggleCheckAction(Action(QStringLiteral("Act_dictation_comp_showEditor")));
    } else if (target == 1 && Services.Editor && Services.Editor->Exists()) {
      ToggleCheckAction(Services.Editor->EditorAction("Act_Compare_showresult"));
    }
  });

  // Dictation time marks: only while a rich edit has the focus and the
  // dictation is the main subtitle.
  const auto mark = [this, &on](const char *name, auto step) {
    on(name, [this, step] {
      if (Services.Note && IsLrcRtfSubtitleActive()) step(*Services.Note);
    });
  };
  mark("Act_dictation_goMark_Next", [](INoteWindowServices &n) { n.GotoNextLink(false); });
  mark("Act_dictation_goMark_Prev", [](INoteWindowServices &n) { n.GotoPrevLink(false); });
  mark("Act_dictation_goMark_NextPlay", [](INoteWindowServices &n) { n.GotoNextLink(true); });
  mark("Act_dictation_goMark_PrevPlay", [](INoteWindowServices &n) { n.GotoPrevLink(true); });
  mark("Act_dictation_goMark_CurPlay", [](INoteWindowServices &n) { n.GotoCurLink(); });
  mark("Act_dictation_goto_curTimeMark", [](INoteWindowServices &n) { n.SyncToMediaPos(); });
  on("Act_dictation_decimal_united", [this] {
    if (Services.Note && MainIsLrcRtf()) Services.Note->ReformatAllTags();
  });

  // Follow-read.
  connect(btnOpenFoloRd, &QToolButton::clicked, this, [this] { btnOpenFoloRdClick(true); });
  on("Act_foloRead_OpenUIFm", [this] { btnOpenFoloRdClick(false); });
  const auto folo = [this, &on](const char *name, void (IFollowReadServices::*click)()) {
    on(name, [this, click] {
      if (btnOpenFoloRd->isChecked() && Services.FollowRead) (Services.FollowRead->*click)();
    });
  };
  folo("Act_foloRead_AutoMode", &IFollowReadServices::ClickAutoMode);
  folo("Act_foloRead_Rec", &IFollowReadServices::ClickRecord);
  folo("Act_foloRead_PlayMySnd", &IFollowReadServices::ClickPlayMyVoice);

  // Spelling.
  on("ActSpellCheck", [this] {
    if (Services.Note && qobject_cast<QTextEdit *>(QApplication::focusWidget()))
      Services.Note->SpellCheck(QApplication::focusWidget());
  });
  on("ActSpellLive", [this] {
    if (!Services.Note) return;
    Services.Note->SetLiveSpelling(false);
    if (Action(QStringLiteral("ActSpellLive"))->isChecked()) Services.Note->SetLiveSpelling(true);
  });
  on("actSpellSetUp", [this] {
    if (Services.Note) Services.Note->ShowSpellSettings();
  });
  on("ActNote_showCoolBar", [this] {
    if (Services.Note)
      Services.Note->SetToolBarVisible(Action(QStringLiteral("ActNote_showCoolBar"))->isChecked());
  });

  // Full screen.
  on("ActFullScreen", [this] { FmSrtBar->SwitchFullScreen(nullptr); });
  connect(btnFullScreen, &QToolButton::clicked, this, [this] {
    Action(QStringLiteral("ActFullScreen"))->setChecked(btnFullScreen->isChecked());
    FmSrtBar->SwitchFullScreen(btnFullScreen);
  });
  on("actNote_show_inFScreen", [this] {
    if (Player->Screen().FullScreen && Services.Note) Services.Note->ShowInFullScreen();
  });

  // Panes, tools and settings.
  on("ActShowSrtEditor", [this] { ActShowSrtEditorExecute(0); });
  on("ActShowSrtViewer", [this] { ActShowSrtViewerExecute(0); });
  on("actdict_profileArticle", [this] {
    Action(QStringLiteral("ActShowDict"))->trigger();
    if (Services.Dictionary) Services.Dictionary->ShowArticleProfile();
  });
  on("ActVsSubShowOpt1", [this] { VsFilterManager->ConfigFilter1(); });
  on("ActVsSubShowOpt2", [this] { VsFilterManager->ConfigFilter2(); });
  on("ActHotKey_userDefine", [this] {
    BusyCursorGuard hourglass;
    ShowHotkeyDialog(*HotkeysInfo, *m_shellHosts, this);
  });
  const auto tool = [this, &on](const char *name, TSubtitleTool which) {
    on(name, [this, which] {
      if (Services.Tools) Services.Tools->ShowTool(which);
    });
  };
  tool("ActLrcToSrt1", TSubtitleTool::Converter);
  tool("Act_subt2Srt", TSubtitleTool::Converter);
  tool("Act_subt2Srt_Multi", TSubtitleTool::ConverterBatch);
  tool("Act_Note_V150_toV200_Multi", TSubtitleTool::NoteFormatBatch);
  tool("Act_subt_Ansi2Uni", TSubtitleTool::AnsiToUnicode);
  tool("Act_Subt_split_Bilang", TSubtitleTool::BilingualSplit);
  tool("Act_subt2Bilang", TSubtitleTool::BilingualMerge);
  tool("ActLI_issue", TSubtitleTool::OcrRepair);

  // Help files and pages.
  on("ActHelp", [this] { OpenHelpFile(QStringLiteral("help/help.htm"), true); });
  on("MuHelp_FastInHand", [this] { OpenHelpFile(QStringLiteral("help/FastInHand.htm"), true); });
  on("Act_fastKey_Table", [this] { OpenHelpFile(QStringLiteral("help/FastKeyTable.htm"), false); });
  const auto page = [this, &on](const char *name, const char *subPage) {
    on(name, [this, subPage] {
      const bool english = Action(QStringLiteral("ActUILang_Eng"))->isChecked();
      OpenUrl(QUrl(QLatin1String(english ? kHomePageEnglish : kHomePageChinese) +
                   QLatin1String(subPage)));
    });
  };
  page("MuWebSite_home", "");
  page("ActResourcesDownLd", kResourcesPage);
  // No CD ripper exists here, and audio CD tracks are no files.
  Action(QStringLiteral("ActCdRip"))->setVisible(false);
}

// Commands that only forward to a window of a later subsystem are enabled
// exactly while its services are registered: start-up step 10 runs this, and
// the work that registers a window's services runs it again.
void TFmSvPlayer_Main::EnableServiceCommands() {
  // These wait for an open medium too; start-up disabled them.
  static const QStringList untilFileOpen = {"ActWForm_generator", "ActShowSrtEditor",
                                            "ActShowSrtViewer"};
  const auto enable = [this](bool on, std::initializer_list<const char *> names) {
    for (const char *name : names)
      if (!on || !untilFileOpen.contains(QLatin1String(name)))
        Action(QLatin1String(name))->setEnabled(on);
  };
  enable(Services.Waveform != nullptr,
         {"ActWFormSectDec", "ActWFormSectInc", "ActWFormPagePre", "ActWFormPageNext",
          "ActWformOverlapInc", "ActWformOverlapDec", "ActWForm_useLogAmp", "ActShowWform_ctrl",
          "ActShowWform_Opt"});
  enable(Services.Export != nullptr,
         {"ActWForm_generator", "Act_File_addnew_byWform", "Act_dictation_addnew_byWform",
          "Act_editSub_addnew_byWform", "actPlay_autoGenSub_byWform", "ActWform_Gen_Batch"});
  enable(Services.Note != nullptr,
         {"Act_dictation_Save", "Act_dictation_SaveAs", "Act_dictation_SaveAsSrt",
          "Act_dictation_goMark_Next", "Act_dictation_goMark_Prev", "Act_dictation_goMark_NextPlay",
          "Act_dictation_goMark_PrevPlay", "Act_dictation_goMark_CurPlay",
          "Act_dictation_goto_curTimeMark", "Act_dictation_decimal_united", "ActSpellCheck",
          "ActSpellLive", "actSpellSetUp", "ActNote_showCoolBar", "actNote_show_inFScreen"});
  enable(Services.Tools != nullptr,
         {"Act_dictation_comp_showEditor", "Act_editSub_comp_showEditor",
          "Act_dictation_comp_SetSrc", "Act_dictation_comp_direct", "ActLrcToSrt1", "Act_subt2Srt",
          "Act_subt2Srt_Multi", "Act_Note_V150_toV200_Multi", "Act_subt_Ansi2Uni",
          "Act_Subt_split_Bilang", "Act_subt2Bilang", "ActLI_issue"});
  enable(Services.FollowRead != nullptr, {"Act_foloRead_OpenUIFm", "Act_foloRead_AutoMode",
                                          "Act_foloRead_Rec", "Act_foloRead_PlayMySnd"});
  enable(Services.Editor != nullptr, {"ActShowSrtEditor"});
  enable(Services.Viewer != nullptr, {"ActShowSrtViewer"});
  enable(Services.Dictionary != nullptr, {"actdict_profileArticle"});
}

void TFmSvPlayer_Main::ActWFormSectDecExecute(bool zoomIn) {
  BusyGuard busy(WaveZoomBusy);
  if (!busy || !Services.Waveform) return;
  BusyCursorGuard hourglass;
  const qint64 mediaMs = Player->Open().DurationMs;
  Services.Waveform->SetPageLengthMs(ZoomedWavePageMs(Services.Waveform->PageLengthMs(), zoomIn,
                                                      mediaMs > 0 ? qint32(mediaMs) : 0));
}

// Merges or deletes the rows of the looped waveform selection (or at the
// single play-from time) in the main subtitle.
void TFmSvPlayer_Main::WaveRangeEdit(bool merge) {
  const quint8 mode = Player->Repeat().RepeatMode;
  TSrtHandle_base *handle = MainSubtitleHandle();
  if ((mode != 0 && mode != 3 && mode != 4) || !MainSubtLoaded || !handle) return;
  const TRepeatState &repeat = Player->Repeat();
  const qint32 from = repeat.WaveLoop ? repeat.WaveLoopStart : qint32(Player->Marks().PlayFromMs);
  const qint32 to = repeat.WaveLoop ? repeat.WaveLoopEnd : from;
  if (merge && Services.Editor && Services.Editor->Exists()) {
    QWidget *panel = Services.Editor->MainPanel();
    if (panel && panel->isVisible() && !Services.Editor->ConfirmApplyFocusedLine()) return;
  }
  if (merge)
    handle->MergeRange(from, to);
  else
    handle->DeleteRange(from, to);
  if (handle->OnChanged)
    handle->OnChanged(this, merge ? kNoticeRowsMerged : kNoticeRowsDeleted, -1, -1);
}

void TFmSvPlayer_Main::Act_File_SaveExecute() {
  if (!MainSubtitleHandle()) return;
  if (MainIsLrcRtf())
    Action(QStringLiteral("Act_dictation_Save"))->trigger();
  else
    FmSrtBar->ActSaveExecute();
}

void TFmSvPlayer_Main::Act_File_SaveAsExecute() {
  if (!MainSubtitleHandle()) return;
  if (MainIsLrcRtf())
    Action(QStringLiteral("Act_dictation_SaveAs"))->trigger();
  else
    FmSrtBar->actsaveAsExecute();
}

void TFmSvPlayer_Main::Act_File_SaveAsScriptExecute() {
  if (!MainSubtitleHandle()) return;
  if (!MainIsLrcRtf())
    FmSrtBar->ActSaveAsScriptExecute();
  else if (Services.Tools)
    Services.Tools->ShowLrcRtf2ScriptTool();
}

void TFmSvPlayer_Main::Act_File_SaveAsSrtExecute() {
  if (MainIsLrcRtf()) Action(QStringLiteral("Act_dictation_SaveAsSrt"))->trigger();
}

qint32 TFmSvPlayer_Main::CompareTargetOfProgType() {
  const quint8 mode = m_shellHosts->CurrentProgType();
  if (mode <= 2) return 0;
  if (mode == 3 || mode == 4) return 1;
  if (mode == 7) {
    if (!MainSubtitleHandle()) return -1;
    return MainIsLrcRtf() ? 0 : 1;
  }
  return -1;
}

bool TFmSvPlayer_Main::CheckCompareSource(bool withMessages) {
  qint32 &kind = FMFOpts->Record.CompareSourceKind;
  if (kind == kCompareSourceUnset || kind == kCompareSourceMarkedBlock) {
    kind = kCompareSourceMarkedBlock;
    return Services.Note && !IsBlankText(Services.Note->MarkedBlockText());
  }
  if (kind != kCompareSourceFile) return false;
  const QString &file = FMFOpts->Record.CompareFile;
  if (QFile::exists(file)) return true;
  if (withMessages)
    QzMessageBox(QStringLiteral("can not find standard text file: \r\n\r\n") + file);
  return false;
}

bool TFmSvPlayer_Main::CompareSourceReady() {
  if (CheckCompareSource(true)) return true;
  Action(QStringLiteral("Act_dictation_comp_SetSrc"))->trigger();
  return CheckCompareSource(false);
}

void TFmSvPlayer_Main::btnOpenFoloRdClick(bool fromButton) {
  if (!fromButton) btnOpenFoloRd->setChecked(!btnOpenFoloRd->isChecked());
  if (!MainSubtitleHandle()) {
    QzMessageBox(QStringLiteral("must have subtitle file."));
    btnOpenFoloRd->setChecked(false);
    return;
  }
  if (!Services.FollowRead) return;
  if (btnOpenFoloRd->isChecked())
    Services.FollowRead->Open();
  else
    Services.FollowRead->Close();
}

bool TFmSvPlayer_Main::IsLrcRtfSubtitleActive() {
  return MainIsLrcRtf() && qobject_cast<QTextEdit *>(QApplication::focusWidget());
}

void TFmSvPlayer_Main::ToggleCheckAction(QAction *action) {
  if (action && action->isEnabled()) action->trigger();
}

void TFmSvPlayer_Main::OpenHelpFile(const QString &name, bool mustExist) {
  const QString path = ProgramDir + name;
  if (mustExist && !QFile::exists(path)) return;
  OpenUrl(QUrl::fromLocalFile(path));
}
