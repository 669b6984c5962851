#pragma once

#include "foundation/TMediaFileOptions.h"

#include <QtGlobal>

class QObject;

// Main-window controls that follow the subtitle set.
struct TSubtControlStates {
  bool dictationEditorButton = false;  // Btn_dictation_comp_showEditor enabled
  bool saveAsSrtVisible = false;       // Act_File_SaveAsSrt visible
  bool ignoreNoDlgVisible = false;     // ActRepIgnoreNoDlg visible
  bool sentenceButtons = false;        // btnDlgNext, btnDlgPre, btnDlgCurHead enabled
  bool sentenceRepeatModes = false;    // ActRepMdSent, actRepMdAutoPause enabled
  bool sentenceGripVisible = false;    // the sentence-label grip panel visible
  // ActSubT_ShowHideSub, actdict_profileArticle, ActShowSrtEditor, ActShowSrtViewer enabled
  bool subtitleCommands = false;
  bool operator==(const TSubtControlStates &) const = default;
};

// The hide buttons of the three subtitles and their actions: BtnHideSubtM and
// btnHideSubtAux1 enabled, BtnHideSubtAux2 visible.
struct TSubtHideButtons {
  bool main = false;
  bool aux1 = false;
  bool aux2 = false;
  bool operator==(const TSubtHideButtons &) const = default;
};

// What the subtitle manager needs of the main window. The main window
// implements it; tests use fakes. Main thread only.
class ISubManagerHost {
 public:
  virtual ~ISubManagerHost() = default;

  // The main timer's hold flag (set: ticks skip their work) and its in-tick flag.
  virtual void SetTimerHold(bool on) = 0;
  virtual bool MainTimerInTick() = 0;

  // The study project's record of the open media.
  virtual TMediaFileOptions StudyRecord() = 0;
  // The interface mode (8 before the first choice).
  virtual quint8 CurrentProgType() = 0;
  // The options' code page for subtitles without a byte-order mark.
  virtual quint16 CodePageChoice() = 0;
  // SavedlgSrt, handed to every hooked handle; may be null.
  virtual QObject *SubtitleSaveDialog() = 0;

  virtual void ApplySubtControls(const TSubtControlStates &states) = 0;
  virtual void ApplyHideButtons(const TSubtHideButtons &buttons) = 0;
  virtual void EnableSwapMainAux1(bool on) = 0;       // actSubt_switch_MAux1
  virtual void EnableGraphicSubtImport(bool on) = 0;  // ActSubT_getIdxSub_axix

  // The subtitle bar takes the pool's current handles (TFmSrtBar.RebindSubtitle).
  virtual void RebindSubtitleBar() = 0;
  // Rebuilds the auxiliary alignment (TsubTAux_manager.Refresh) after rows changed.
  virtual void RefreshAuxAlignment() = 0;
  // Starts tmrReopenMedia: the media is opened again and finds its new subtitle.
  virtual void StartReopenMedia() = 0;
  // ActWForm_generatorExecute with the subtitle bar's ActShowAutoGenSubT as sender.
  virtual void RunSentenceSplitGenerator() = 0;
  // The hourglass, ActShowWform checked and ActShowWformExecute.
  virtual void ShowGeneratedWaveform() = 0;
  // The subtitle viewer, while its content shows, takes the pool's subtitles.
  virtual void RefreshSubtitleViewer() = 0;
};
