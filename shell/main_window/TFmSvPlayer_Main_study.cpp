#include "shell/main_window/StudyProjectKinds.h"
#include "shell/main_window/TFmSvPlayer_Main.h"

#include "playback/player/Tmp_base.h"
#include "shell/main_window/IDictionaryServices.h"
#include "shell/main_window/IExportServices.h"
#include "shell/main_window/IFavouriteFoldersServices.h"
#include "shell/main_window/IFollowReadServices.h"
#include "shell/main_window/INoteWindowServices.h"
#include "shell/main_window/IStudyWindowLink.h"
#include "shell/main_window/ISubtitleEditorServices.h"
#include "shell/main_window/ISubtitleToolServices.h"
#include "shell/main_window/IWaveformServices.h"
#include "shell/subtitle_manager/TSubManager.h"
#include "subtitles/TMFOptsHandle_base.h"
#include "subtitles/TSrtHandle_base.h"
#include "subtitles/TsrtH_Pool.h"

#include <QAction>
#include <QApplication>
#include <QToolButton>

namespace {

bool MainSubtitleLoaded() { return ::MainSubtLoaded; }

}  // namespace

// The seam.

template <class S>
void TFmSvPlayer_Main::JoinStudyWindow(S *&slot, S &services, TStudyWindow window) {
  if (slot == &services) return;
  const bool wasEmpty = slot == nullptr;
  slot = &services;
  if (wasEmpty) WireStudyCommands(window);
  ApplyStudyCommands(window);
}

template <class S>
void TFmSvPlayer_Main::LeaveStudyWindow(S *&slot, S &services, TStudyWindow window) {
  if (slot != &services) return;
  slot = nullptr;
  TStudyWiring &wiring = m_study[size_t(window)];
  for (const QMetaObject::Connection &connection : wiring.connections) disconnect(connection);
  wiring.connections.clear();
  ApplyStudyCommands(window);
}

void TFmSvPlayer_Main::RegisterStudyWindow(INoteWindowServices &s) {
  JoinStudyWindow(m_services.Note, s, TStudyWindow::Note);
}
void TFmSvPlayer_Main::RegisterStudyWindow(IWaveformServices &s) {
  JoinStudyWindow(m_services.Waveform, s, TStudyWindow::Waveform);
}
void TFmSvPlayer_Main::RegisterStudyWindow(IFollowReadServices &s) {
  JoinStudyWindow(m_services.FollowRead, s, TStudyWindow::FollowRead);
}
void TFmSvPlayer_Main::RegisterStudyWindow(IExportServices &s) {
  JoinStudyWindow(m_services.Export, s, TStudyWindow::Export);
}
void TFmSvPlayer_Main::RegisterStudyWindow(IDictionaryServices &s) {
  JoinStudyWindow(m_services.Dictionary, s, TStudyWindow::Dictionary);
}
void TFmSvPlayer_Main::RegisterStudyWindow(ISubtitleToolServices &s) {
  JoinStudyWindow(m_services.Tools, s, TStudyWindow::Tools);
}
void TFmSvPlayer_Main::RegisterStudyWindow(IRegistrarServices &s) {
  JoinStudyWindow(m_services.Registrar, s, TStudyWindow::Registrar);
}
void TFmSvPlayer_Main::RegisterStudyWindow(ISubtitleEditorServices &s) {
  JoinStudyWindow(m_services.Editor, s, TStudyWindow::Editor);
}
void TFmSvPlayer_Main::RegisterStudyWindow(ISubtitleViewerServices &s) {
  JoinStudyWindow(m_services.Viewer, s, TStudyWindow::Viewer);
}
void TFmSvPlayer_Main::RegisterStudyWindow(IFavouriteFoldersServices &s) {
  JoinStudyWindow(m_services.Favourites, s, TStudyWindow::Favourites);
}
void TFmSvPlayer_Main::UnregisterStudyWindow(INoteWindowServices &s) {
  LeaveStudyWindow(m_services.Note, s, TStudyWindow::Note);
}
void TFmSvPlayer_Main::UnregisterStudyWindow(IWaveformServices &s) {
  LeaveStudyWindow(m_services.Waveform, s, TStudyWindow::Waveform);
}
void TFmSvPlayer_Main::UnregisterStudyWindow(IFollowReadServices &s) {
  LeaveStudyWindow(m_services.FollowRead, s, TStudyWindow::FollowRead);
}
void TFmSvPlayer_Main::UnregisterStudyWindow(IExportServices &s) {
  LeaveStudyWindow(m_services.Export, s, TStudyWindow::Export);
}
void TFmSvPlayer_Main::UnregisterStudyWindow(IDictionaryServices &s) {
  LeaveStudyWindow(m_services.Dictionary, s, TStudyWindow::Dictionary);
}
void TFmSvPlayer_Main::UnregisterStudyWindow(ISubtitleToolServices &s) {
  LeaveStudyWindow(m_services.Tools, s, TStudyWindow::Tools);
}
void TFmSvPlayer_Main::UnregisterStudyWindow(IRegistrarServices &s) {
  LeaveStudyWindow(m_services.Registrar, s, TStudyWindow::Registrar);
}
void TFmSvPlayer_Main::UnregisterStudyWindow(ISubtitleEditorServices &s) {
  LeaveStudyWindow(m_services.Editor, s, TStudyWindow::Editor);
}
void TFmSvPlayer_Main::UnregisterStudyWindow(ISubtitleViewerServices &s) {
  LeaveStudyWindow(m_services.Viewer, s, TStudyWindow::Viewer);
}

void TFmSvPlayer_Main::UnregisterStudyWindow(IFavouriteFoldersServices &s) {
  LeaveStudyWindow(m_services.Favourites, s, TStudyWindow::Favourites);
}

// The tables, taken once the action list exists (creation).
void TFmSvPlayer_Main::PrepareStudyCommands() {
  for (int window = 0; window < kStudyWindowCount; ++window)
    m_study[size_t(window)].commands = StudyCommands(TStudyWindow(window));
}

void TFmSvPlayer_Main::WireStudyCommands(TStudyWindow window) {
  TStudyWiring &wiring = m_study[size_t(window)];
  for (const TStudyCommand &command : wiring.commands) {
    QAction *action = Action(QLatin1String(command.action));
    Q_ASSERT_X(action, "WireStudyCommands", command.action);
    wiring.connections.append(
        connect(action, &QAction::triggered, this, [this, window, run = command.run] {
          if (m_services.Registered(window)) run();
        }));
  }
}

void TFmSvPlayer_Main::ApplyStudyCommands(TStudyWindow window) {
  const bool registered = m_services.Registered(window);
  for (const TStudyCommand &command : m_study[size_t(window)].commands)
    Action(QLatin1String(command.action))
        ->setEnabled(registered && (!command.when || command.when()));
}

void TFmSvPlayer_Main::RefreshStudyCommands() {
  for (int window = 0; window < kStudyWindowCount; ++window)
    ApplyStudyCommands(TStudyWindow(window));
}

bool TFmSvPlayer_Main::StudyCommandWaits(const QString &name) const {
  for (int window = 0; window < kStudyWindowCount; ++window)
    for (const TStudyCommand &command : m_study[size_t(window)].commands)
      if (name == QLatin1String(command.action))
        return !m_services.Registered(TStudyWindow(window));
  return false;
}

void TFmSvPlayer_Main::EnableCommand(const char *name, bool on) {
  const QString key = QLatin1String(name);
  if (QAction *action = Action(key)) action->setEnabled(on && !StudyCommandWaits(key));
}

void TFmSvPlayer_Main::AdoptStudyWindow(std::unique_ptr<IStudyWindowLink> link) {
  m_studyLinks.push_back(std::move(link));
}

// Newest first, each unregistering its services while the actions still exist.
void TFmSvPlayer_Main::FreeStudyWindows() {
  while (!m_studyLinks.empty()) m_studyLinks.pop_back();
}

// The tables, one per window.

QList<TStudyCommand> TFmSvPlayer_Main::StudyCommands(TStudyWindow window) {
  switch (window) {
    case TStudyWindow::Note:
      return NoteCommands();
    case TStudyWindow::Waveform:
      return WaveformCommands();
    case TStudyWindow::FollowRead:
      return FollowReadCommands();
    case TStudyWindow::Export:
      return ExportCommands();
    case TStudyWindow::Dictionary:
      return DictionaryCommands();
    case TStudyWindow::Tools:
      return ToolCommands();
    case TStudyWindow::Editor:
      return EditorCommands();
    case TStudyWindow::Viewer:
      return ViewerCommands();
    case TStudyWindow::Favourites:
      return FavouritesCommands();
    case TStudyWindow::Registrar:
      break;
  }
  return {};
}

QList<TStudyCommand> TFmSvPlayer_Main::WaveformCommands() {
  const auto checked = [this](const char *name) {
    return Action(QLatin1String(name))->isChecked();
  };
  return {
      {"ActWFormSectDec", [this] { ActWFormSectDecExecute(true); }},
      {"ActWFormSectInc", [this] { ActWFormSectDecExecute(false); }},
      {"ActWFormPagePre", [this] { m_services.Waveform->PageMove(false); }},
      {"ActWFormPageNext", [this] { m_services.Waveform->PageMove(true); }},
      {"ActWformOverlapInc", [this] { m_services.Waveform->StepOverlap(true); }},
      {"ActWformOverlapDec", [this] { m_services.Waveform->StepOverlap(false); }},
      {"ActWForm_useLogAmp",
       [this, checked] { m_services.Waveform->SetLogAmplitude(checked("ActWForm_useLogAmp")); }},
      {"ActShowWform_ctrl",
       [this, checked] { m_services.Waveform->SetToolPanelVisible(checked("ActShowWform_ctrl")); }},
      {"ActShowWform_Opt", [this] { m_services.Waveform->ToggleOptionsPanel(); }},
  };
}

QList<TStudyCommand> TFmSvPlayer_Main::ExportCommands() {
  const auto fromWaveform = [this] { m_services.Export->ShowWaveFormGenerator(0); };
  // The generator of the open medium waits for one.
  const auto mediumOpen = [this] { return Player->Open().FileOpen(); };
  // Paused while the modal sentence export runs, played again after it.
  const auto sentenceExport = [this](bool oneFile) {
    return [this, oneFile] {
      const bool playing = Player->Open().FileOpen() && Player->IsPlaying();
      if (playing) Player->PauseByUser(nullptr);
      m_services.Export->ShowSentenceExport(oneFile, Player->Open().FileName);
      if (playing && m_services.Export) Player->PlayByUser(nullptr);
    };
  };
  return {
      {"ActWForm_generator", [this] { m_services.Export->ShowWaveFormGenerator(1); }, mediumOpen},
      {"ActSaveAsMp3SentDb", sentenceExport(false)},
      {"ActSaveAsMp3SentDb_1file", sentenceExport(true)},
      {"Act_File_addnew_byWform", fromWaveform},
      {"Act_dictation_addnew_byWform", fromWaveform},
      {"Act_editSub_addnew_byWform", fromWaveform},
      {"actPlay_autoGenSub_byWform", fromWaveform},
      {"ActWform_Gen_Batch", [this] { m_services.Export->ShowWaveFormGeneratorBatch(); }},
  };
}

QList<TStudyCommand> TFmSvPlayer_Main::NoteCommands() {
  // Dictation commands act only on a dictation main subtitle; time marks only
  // while a rich edit has the focus too.
  const auto dictation = [this](void (INoteWindowServices::*step)()) {
    return [this, step] {
      if (MainIsLrcRtf()) (m_services.Note->*step)();
    };
  };
  const auto mark = [this](auto step) {
    return [this, step] {
      if (IsLrcRtfSubtitleActive()) step(*m_services.Note);
    };
  };
  return {
      {"Act_dictation_Save", dictation(&INoteWindowServices::SaveDictation)},
      {"Act_dictation_SaveAs", dictation(&INoteWindowServices::SaveDictationAs)},
      {"Act_dictation_SaveAsSrt", dictation(&INoteWindowServices::ExportDictationTimeMarks)},
      {"Act_dictation_goMark_Next", mark([](INoteWindowServices &n) { n.GotoNextLink(false); })},
      {"Act_dictation_goMark_Prev", mark([](INoteWindowServices &n) { n.GotoPrevLink(false); })},
      {"Act_dictation_goMark_NextPlay", mark([](INoteWindowServices &n) { n.GotoNextLink(true); })},
      {"Act_dictation_goMark_PrevPlay", mark([](INoteWindowServices &n) { n.GotoPrevLink(true); })},
      {"Act_dictation_goMark_CurPlay", mark([](INoteWindowServices &n) { n.GotoCurLink(); })},
      {"Act_dictation_goto_curTimeMark", mark([](INoteWindowServices &n) { n.SyncToMediaPos(); })},
      {"Act_dictation_decimal_united", dictation(&INoteWindowServices::ReformatAllTags)},
      // The check runs on the rich edit that has the focus.
      {"ActSpellCheck", [this] { m_services.Note->SpellCheck(QApplication::focusWidget()); }},
      {"ActSpellLive",
       [this] {
         m_services.Note->SetLiveSpelling(Action(QStringLiteral("ActSpellLive"))->isChecked());
       }},
      {"actSpellSetUp", [this] { m_services.Note->ShowSpellSettings(); }},
      {"ActNote_showCoolBar",
       [this] {
         m_services.Note->SetToolBarVisible(
             Action(QStringLiteral("ActNote_showCoolBar"))->isChecked());
       }},
      {"actNote_show_inFScreen",
       [this] {
         if (Player->Screen().FullScreen) m_services.Note->ShowInFullScreen();
       }},
  };
}

QList<TStudyCommand> TFmSvPlayer_Main::ToolCommands() {
  const auto tool = [this](TSubtitleTool which) {
    return [this, which] { m_services.Tools->ShowTool(which); };
  };
  return {
      {"Act_dictation_comp_showEditor",
       [this] {
         if (!Action(QStringLiteral("Act_dictation_comp_showEditor"))->isChecked())
           m_services.Tools->CloseDocCompare();
         else if (CompareSourceReady() && m_services.Tools)
           m_services.Tools->ShowDocCompare();
       }},
      {"Act_editSub_comp_showEditor",
       [this] {
         if (CompareSourceReady() && m_services.Tools) m_services.Tools->ShowDocCompare();
       }},
      {"Act_dictation_comp_SetSrc", [this] { m_services.Tools->ShowCompareSourceDialog(); }},
      {"Act_dictation_comp_direct",
       [this] {
         if (FMFOpts->Record.CompareSourceKind == kCompareSourceUnset)
           m_services.Tools->ShowCompareSourceDialog();
       }},
      {"ActLrcToSrt1", tool(TSubtitleTool::Converter)},
      {"Act_subt2Srt", tool(TSubtitleTool::Converter)},
      {"Act_subt2Srt_Multi", tool(TSubtitleTool::ConverterBatch)},
      {"Act_Note_V150_toV200_Multi", tool(TSubtitleTool::NoteFormatBatch)},
      {"Act_subt_Ansi2Uni", tool(TSubtitleTool::AnsiToUnicode)},
      {"Act_Subt_split_Bilang", tool(TSubtitleTool::BilingualSplit)},
      {"Act_subt2Bilang", tool(TSubtitleTool::BilingualMerge)},
      {"ActLI_issue", tool(TSubtitleTool::OcrRepair)},
      {"Act_subt2Script",
       [this] {
         RunPausedForTool([this] { m_services.Tools->ShowTool(TSubtitleTool::SubtitleToScript); });
       }},
  };
}

// Playback pauses while a modal tool runs and goes on afterwards when it ran.
void TFmSvPlayer_Main::RunPausedForTool(const std::function<void()> &show) {
  const bool playing = Player->Open().FileOpen() && Player->IsPlaying();
  if (playing) Player->PauseByUser(nullptr);
  show();
  if (playing) Player->PlayByUser(nullptr);
}

void TFmSvPlayer_Main::Act_subt2Script_CurH_Execute() {
  TSrtHandle_base *handle = SubtitlePool ? SubtitlePool->GetMainHandle() : nullptr;
  if (!handle || !m_services.Tools) return;
  if (m_services.Editor && m_services.Editor->Exists())
    m_services.Editor->ConfirmApplyFocusedLine();
  RunPausedForTool([this, handle] {
    if (m_services.Tools) m_services.Tools->ShowSubtitleToScript(handle);
  });
}

QList<TStudyCommand> TFmSvPlayer_Main::FollowReadCommands() {
  const auto click = [this](void (IFollowReadServices::*step)()) {
    return [this, step] {
      if (btnOpenFoloRd->isChecked()) (m_services.FollowRead->*step)();
    };
  };
  return {
      {"Act_foloRead_OpenUIFm", [this] { btnOpenFoloRdClick(false); }},
      {"Act_foloRead_AutoMode", click(&IFollowReadServices::ClickAutoMode)},
      {"Act_foloRead_Rec", click(&IFollowReadServices::ClickRecord)},
      {"Act_foloRead_PlayMySnd", click(&IFollowReadServices::ClickPlayMyVoice)},
  };
}

QList<TStudyCommand> TFmSvPlayer_Main::EditorCommands() {
  return {{"ActShowSrtEditor", [this] { ActShowSrtEditorExecute(0); }, MainSubtitleLoaded}};
}

QList<TStudyCommand> TFmSvPlayer_Main::ViewerCommands() {
  return {{"ActShowSrtViewer", [this] { ActShowSrtViewerExecute(0); }, MainSubtitleLoaded}};
}

QList<TStudyCommand> TFmSvPlayer_Main::DictionaryCommands() {
  return {{"ActShowDict", [this] { ShowDictionary(0); }},
          {"actdict_profileArticle", [this] {
             Action(QStringLiteral("ActShowDict"))->trigger();
             if (m_services.Dictionary) m_services.Dictionary->ShowArticleProfile();
           }}};
}

QList<TStudyCommand> TFmSvPlayer_Main::FavouritesCommands() {
  return {{"ActShowFreqDir", [this] { m_services.Favourites->ActShowFreqDirExecute(); }}};
}
